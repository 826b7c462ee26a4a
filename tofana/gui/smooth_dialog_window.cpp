#include "smooth_dialog_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tofana {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A group whose caption leaves room for the check box laid over it.
QGroupBox* group(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TForm4::TForm4(Workbench& wb, QWidget* parent) : QDialog(parent), wb_(wb) {
    setObjectName("TForm4");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Smooth/SUM");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    QFont labelFont = font();
    labelFont.setPixelSize(16);
    setFont(labelFont);

    auto* GrSmooth = group("      Smooth", "GrSmooth", this);
    Chsm = new QCheckBox(GrSmooth);
    Chsm->setObjectName("Chsm");
    auto* Label1 = new QLabel("Window size:", GrSmooth);
    Label2 = new QLabel("5", GrSmooth);
    Label2->setObjectName("Label2");
    TrackBar1 = new QSlider(Qt::Horizontal, GrSmooth);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setRange(0, 10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    BTest = new QPushButton("Try", GrSmooth);
    BTest->setObjectName("BTest");
    auto* smoothLayout = new QGridLayout(GrSmooth);
    smoothLayout->addWidget(Chsm, 0, 0);
    smoothLayout->addWidget(Label1, 0, 1);
    smoothLayout->addWidget(Label2, 0, 2);
    smoothLayout->addWidget(new QLabel("channels", GrSmooth), 0, 3);
    smoothLayout->addWidget(TrackBar1, 1, 0, 1, 3);
    smoothLayout->addWidget(BTest, 1, 3);

    auto* GrSUM = group("      SUM", "GrSUM", this);
    Chsum = new QCheckBox(GrSUM);
    Chsum->setObjectName("Chsum");
    Label3 = new QLabel("Sum every 2 spectra", GrSUM);
    Label3->setObjectName("Label3");
    TrackBar2 = new QSlider(Qt::Horizontal, GrSUM);
    TrackBar2->setObjectName("TrackBar2");
    TrackBar2->setTickPosition(QSlider::TicksBelow);
    auto* sumLayout = new QGridLayout(GrSUM);
    sumLayout->addWidget(Chsum, 0, 0);
    sumLayout->addWidget(Label3, 0, 1);
    sumLayout->addWidget(TrackBar2, 1, 0, 1, 2);

    auto* BtCancel = new QPushButton("Cancel", this);
    BtCancel->setObjectName("BtCancel");
    auto* BtOk = new QPushButton("OK", this);
    BtOk->setObjectName("BtOk");
    BtOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtCancel);
    buttons->addWidget(BtOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrSmooth);
    layout->addWidget(GrSUM);
    layout->addLayout(buttons);
    resize(363, 198);

    connect(Chsm, &QCheckBox::clicked, this, &TForm4::ChsmClick);
    connect(Chsum, &QCheckBox::clicked, this, &TForm4::ChsumClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm4::TrackBar1Change);
    connect(TrackBar2, &QSlider::valueChanged, this, &TForm4::TrackBar2Change);
    connect(BTest, &QPushButton::clicked, this, &TForm4::BTestClick);
    connect(BtOk, &QPushButton::clicked, this, &TForm4::BtOkClick);
    connect(BtCancel, &QPushButton::clicked, this, &TForm4::BtCancelClick);
    showMessage_ = [this](const QString& text) { QMessageBox::warning(this, "Smooth/SUM", text); };
}

void TForm4::FormShow() {
    openSmoothDialog(wb_, dlg_);
    showState();
}

void TForm4::showState() {
    showing_ = true;
    Chsm->setChecked(dlg_.Chsm);
    Chsum->setChecked(dlg_.Chsum);
    TrackBar1->setValue(dlg_.TrackBar1);
    TrackBar1->setEnabled(dlg_.TrackBar1Enabled);
    TrackBar2->setRange(SUM_GROUP_MIN, dlg_.TrackBar2Max);
    TrackBar2->setValue(dlg_.TrackBar2);
    TrackBar2->setEnabled(dlg_.TrackBar2Enabled);
    Label2->setText(qs(dlg_.Label2));
    Label3->setText(qs(dlg_.Label3));
    showing_ = false;
}

void TForm4::report(const Outcome& outcome) {
    for (const std::string& message : outcome.messages)
        showMessage_(qs(message));
}

void TForm4::ChsmClick() {
    tickSmooth(dlg_, Chsm->isChecked());
    showState();
}

void TForm4::ChsumClick() {
    tickSum(wb_, dlg_, Chsum->isChecked());
    showState();
}

void TForm4::TrackBar1Change(int position) {
    if (showing_)
        return;
    setSmoothPosition(dlg_, position);
    showState();
}

void TForm4::TrackBar2Change(int position) {
    if (showing_)
        return;
    setSumPosition(dlg_, position);
    showState();
}

void TForm4::BTestClick() {
    const Outcome out = trySmooth(wb_, dlg_);
    emit storeChanged();
    report(out);
}

void TForm4::BtOkClick() {
    hide();
    const Outcome out = acceptSmooth(wb_, dlg_);
    emit storeChanged();
    report(out);
    QDialog::accept();
}

void TForm4::BtCancelClick() {
    cancelSmooth(wb_, dlg_);
    emit storeChanged();
    QDialog::reject();
}

void TForm4::reject() {
    // Esc is Cancel.
    if (!dlg_.closed)
        cancelSmooth(wb_, dlg_);
    emit storeChanged();
    QDialog::reject();
}

} // namespace tofana
