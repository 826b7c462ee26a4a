#include "tof_dialog_window.h"

#include "field_widths.h"
#include "message_boxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tofana {

static QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

TForm3::TForm3(Workbench& wb, QWidget* parent) : QDialog(parent), wb_(wb) {
    setObjectName("TForm3");
    setWindowTitle("Time of flight computation");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    showMessage_ = [this](const QString& text) { desktop::showWarning(this, text); };

    EM1 = edit("EM1", "4", "Mass of impact iont [m.u.]");
    EM2 = edit("EM2", "59", "Mass of surface atom [m.u.]");
    EE1 = edit("EE1", "2000", "Energy of the impact iont [eV]");
    EAngle = edit("EAngle", "152", "Impact angle [°]");
    EPath2 = edit("EPath2", "0", "Distance between  source and target");
    EPath1 = edit("EPath1", "1.23", "Fly path of impact iont [m]");
    // The range shown is the range "Calculate" uses: a list to choose from, not a text to type.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"5", "10", "20", "2"});
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setToolTip("Range of time axis");
    EE2 = edit("EE2", "", "Energy odf impact iont after scattering [eV]", true);
    ETof = edit("ETof", "", "Time of flight of the impact iont [micro seconds]", true);
    EChannel = edit("EChannel", "", "Estimated number of channel , where should be moved desired peak", true);
    PPos = edit("PPos", "", "Double click on desired peak of spectrum", true);
    Bcalc = edit("Bcalc", "", "Calculated time shift of choosen peak", true);
    // Every field shows its whole value: masses, energies and paths of up to seven digits, the
    // results with a sign.
    for (QLineEdit* e : {EM1, EM2, EE1, EAngle, EPath2, EPath1})
        desktop::fitWidthTo(e, "0000.000");
    for (QLineEdit* e : {EE2, ETof, EChannel, PPos, Bcalc})
        desktop::fitWidthTo(e, "-0000.000");

    BCalcul = new QPushButton("Calculate", this);
    bGpp = new QPushButton("Get peak position", this);
    BTimeax = new QPushButton("OK", this);
    BCalcul->setObjectName("BCalcul");
    bGpp->setObjectName("bGpp");
    BTimeax->setObjectName("BTimeax");
    BTimeax->setDefault(true);
    CheckEn = new QCheckBox("Energy spectrum", this);
    CheckEn->setObjectName("CheckEn");
    CheckEn->setToolTip("Instead of time spectras calculate energy spectras");
    ChBCorrection = new QCheckBox("Detector  correction", this);
    ChBCorrection->setObjectName("ChBCorrection");
    CheckCurrent = new QCheckBox("Include current", this);
    CheckCurrent->setObjectName("CheckCurrent");
    CheckCurrent->setToolTip(
        "If you want to normalize all spectra by current of projectile ions, you must add value of "
        "this current, separated by space, to the filename of each desired spectras. ");
    BitBtn1 = new QToolButton(this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn1->setToolTip("Save values to program directory");
    BitBtn2 = new QToolButton(this);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn2->setToolTip("Save values to spectra directory");
    connect(BCalcul, &QPushButton::clicked, this, &TForm3::BCalculClick);
    connect(bGpp, &QPushButton::clicked, this, &TForm3::bGppClick);
    connect(BTimeax, &QPushButton::clicked, this, &TForm3::BTimeaxClick);
    connect(CheckEn, &QCheckBox::clicked, this, &TForm3::CheckEnClick);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TForm3::BitBtn2Click);

    auto* input = new QGroupBox("Data input", this);
    auto* inputForm = new QFormLayout(input);
    // Each field with its unit beside it.
    const auto unit = [this](QWidget* field, const QString& text) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        auto* label = new QLabel(text, this);
        label->setMinimumWidth(22);
        row->addWidget(label);
        return row;
    };
    inputForm->addRow("M1:", unit(EM1, "u"));
    inputForm->addRow("M2:", unit(EM2, "u"));
    inputForm->addRow("E0:", unit(EE1, "eV"));
    inputForm->addRow("Angle:", unit(EAngle, "\u00b0"));
    auto* paths = new QHBoxLayout;
    paths->addWidget(EPath2);
    paths->addWidget(new QLabel("+", this));
    paths->addLayout(unit(EPath1, "m"));
    inputForm->addRow("Fly path:", paths);
    inputForm->addRow("Time Axis:", unit(ComboBox1, "\u00b5s"));

    auto* output = new QGroupBox("Data Output", this);
    auto* outputForm = new QFormLayout(output);
    outputForm->addRow("E1:", unit(EE2, "eV"));
    outputForm->addRow("ToF:", unit(ETof, "\u00b5s"));
    outputForm->addRow("Number of channel:", EChannel);
    outputForm->addRow(BCalcul);

    auto* peak = new QFormLayout;
    peak->addRow("Peak position:", PPos);
    peak->addRow("Time shift:", unit(Bcalc, "\u00b5s"));
    auto* saves = new QHBoxLayout;
    saves->addWidget(BitBtn1);
    saves->addWidget(BitBtn2);
    saves->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(input);
    left->addLayout(saves);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(output);
    right->addLayout(peak);
    right->addWidget(bGpp);
    right->addWidget(CheckEn);
    right->addWidget(ChBCorrection);
    right->addWidget(CheckCurrent);
    right->addWidget(BTimeax);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right);
    showState();
}

QLineEdit* TForm3::edit(const QString& name, const QString& text, const QString& hint, bool readOnly) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(name);
    e->setToolTip(hint);
    e->setReadOnly(readOnly);
    e->setAlignment(readOnly ? Qt::AlignRight : Qt::AlignLeft);
    return e;
}

void TForm3::showState() {
    EM1->setText(qs(dlg_.m1));
    EM2->setText(qs(dlg_.m2));
    EE1->setText(qs(dlg_.e0));
    EAngle->setText(qs(dlg_.angle));
    EPath2->setText(qs(dlg_.sourcePath));
    EPath1->setText(qs(dlg_.flightPath));
    ComboBox1->setCurrentIndex(shownTimeRange());
    ComboBox1->setEnabled(dlg_.timeRangeEnabled);
    EE2->setText(qs(dlg_.e1Text));
    ETof->setText(qs(dlg_.tofText));
    EChannel->setText(qs(dlg_.channelText));
    PPos->setText(qs(dlg_.peakPositionText));
    Bcalc->setText(qs(dlg_.shiftText));
    bGpp->setEnabled(dlg_.getPeakEnabled);
    BTimeax->setEnabled(dlg_.okEnabled);
    CheckEn->setChecked(dlg_.energySpectrum);
    ChBCorrection->setEnabled(dlg_.detectorCorrectionEnabled);
    ChBCorrection->setChecked(dlg_.detectorCorrection);
    CheckCurrent->setChecked(dlg_.includeCurrent);
}

// With no range chosen in the dialog's inputs, the range of an earlier dialog stays in force and
// is shown; before any, "10".
int TForm3::shownTimeRange() const {
    if (dlg_.timeRangeIndex >= 0 && dlg_.timeRangeIndex < ComboBox1->count())
        return dlg_.timeRangeIndex;
    const auto earlier = std::find(std::begin(TIME_RANGES), std::end(TIME_RANGES), wb_.tof.timeRange);
    return earlier != std::end(TIME_RANGES) ? static_cast<int>(earlier - std::begin(TIME_RANGES)) : 1;
}

void TForm3::readFields() {
    dlg_.m1 = EM1->text().toStdString();
    dlg_.m2 = EM2->text().toStdString();
    dlg_.e0 = EE1->text().toStdString();
    dlg_.angle = EAngle->text().toStdString();
    dlg_.sourcePath = EPath2->text().toStdString();
    dlg_.flightPath = EPath1->text().toStdString();
    dlg_.timeRangeIndex = ComboBox1->currentIndex();
    dlg_.detectorCorrection = ChBCorrection->isChecked();
    dlg_.includeCurrent = CheckCurrent->isChecked();
}

void TForm3::report(const Outcome& outcome) {
    for (const std::string& message : outcome.messages)
        showMessage_(qs(message));
}

Outcome TForm3::FormCreate() {
    const Outcome outcome = openTofDialog(wb_, dlg_);
    showState();
    return outcome;
}

void TForm3::BCalculClick() {
    readFields();
    const Outcome outcome = calculate(wb_, dlg_);
    showState();
    emit linesChanged();
    report(outcome);
}

void TForm3::bGppClick() {
    readFields();
    const Outcome outcome = getPeakPosition(wb_, dlg_);
    showState();
    emit peakTaken();
    report(outcome);
}

void TForm3::BTimeaxClick() {
    readFields();
    const Outcome outcome = applyAxis(wb_, dlg_);
    emit storeChanged();
    report(outcome);
    if (!outcome.failed)
        close();
}

void TForm3::CheckEnClick() {
    readFields();
    setEnergySpectrum(wb_, dlg_, CheckEn->isChecked());
    showState();
}

void TForm3::BitBtn1Click() {
    readFields();
    report(saveValuesToProgramDirectory(wb_, dlg_));
}

void TForm3::BitBtn2Click() {
    readFields();
    report(saveValuesToSpectraDirectory(wb_, dlg_));
}

void TForm3::closeEvent(QCloseEvent* event) {
    closeTofDialog(wb_);
    QDialog::closeEvent(event);
}

} // namespace tofana
