#include "angle_window.h"

#include "chart_pictures.h"
#include "chart_tools.h"
#include "convention_pictures.h"
#include "discard_question.h"
#include "main_window.h"
#include "message_boxes.h"
#include "picture_files.h"
#include "saving.h"
#include "settings_ranges.h"
#include "window_placement.h"

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vankimp {

TFangle::TFangle(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("Fangle");
    setWindowTitle("Angle spectrum");
    showMessage_ = [this](const QString& text) { desktop::showWarning(this, text); };
    askClose_ = [this](const QString& text) {
        return desktop::askToDiscard(this, "Angle spectrum", text, "&Discard");
    };
    const AngleWindowSettings d;

    auto* layout = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    const auto button = [&](const char* caption, void (TFangle::*handler)()) {
        auto* b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, handler);
        column->addWidget(b);
        return b;
    };
    button("&ANGLE SPECTRA", &TFangle::BangleClick)->setObjectName("Bangle");
    auto* band = new QGroupBox;
    auto* form = new QFormLayout(band);
    Sint = new QSpinBox;
    Sint->setRange(SINT_RANGE.min, SINT_RANGE.max);
    Sint->setSingleStep(SINT_RANGE.step);
    Sint->setValue(d.Sint);
    form->addRow("Delta:", Sint);
    Siota = new QSpinBox;
    Siota->setRange(SIOTA_RANGE.min, SIOTA_RANGE.max);
    Siota->setSingleStep(SIOTA_RANGE.step);
    Siota->setValue(d.Siota);
    form->addRow("Iota:", Siota);
    Sint->setSuffix("\u00b0");
    Siota->setSuffix("\u00b0");
    auto* which = new QGroupBox("Filtered angle");
    auto* whichLayout = new QVBoxLayout(which);
    alpha_ = new QRadioButton("Alpha");
    auto* kappa = new QRadioButton("Kappa");
    kappa->setChecked(true);
    whichLayout->addWidget(alpha_);
    whichLayout->addWidget(kappa);
    form->addRow(which);
    ChCop = new QCheckBox("Coplanar XY");
    form->addRow(ChCop);
    auto* help = new QPushButton("?");
    help->setObjectName("Button3");
    connect(help, &QPushButton::clicked, this, [this] {
        auto* picture = new TAnglfilt(this);
        desktop::placeBeside(picture, this);
        picture->show();
    });
    form->addRow(help);
    column->addWidget(band);
    button("&FILTERING", &TFangle::Button1Click)->setObjectName("Button1");
    button("Clear Graph", &TFangle::Button2Click)->setObjectName("Button2");
    button("Save as...", &TFangle::BsaveClick)->setObjectName("Bsave");
    Gauge1 = new QProgressBar;
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    Gauge1->setStyleSheet("QProgressBar::chunk { background: red; }");
    column->addWidget(Gauge1);
    column->addStretch();
    layout->addLayout(column);

    plot_ = new QCustomPlot;
    plot_->setObjectName("Changle");
    plot_->setMinimumSize(600, 400);
    chart_ = std::make_unique<QcpTitledChart>(plot_);
    // The shared chart commands: a right click offers them, Ctrl+0 and Ctrl+C work in the window.
    chart_->setAutomaticLegend(LEGEND_SERIES);
    desktop::ChartToolOptions tools;
    tools.dataName = [this] { return dataName(); };
    tools.pictureSuffix = "-angles";
    auto* chartTools = new desktop::ChartTools(*chart_, this, tools);
    chartTools->copyAction()->setShortcut(QKeySequence::Copy);
    addAction(chartTools->copyAction());
    auto* right = new QVBoxLayout;
    right->addWidget(plot_, 1);
    auto* readout = new QStatusBar;
    readout->setSizeGripEnabled(false);
    chartTools->addReadoutTo(readout);
    right->addWidget(readout);
    layout->addLayout(right, 1);
    resize(1000, 620);
    showState();
}

TFangle::~TFangle() = default;

// The particle file imported last names the pictures.
QString TFangle::dataName() const {
    const auto* main = qobject_cast<const TForm1*>(parentWidget());
    return main ? main->dataName() : QString();
}

void TFangle::readSettings() {
    state_.settings.Sint = Sint->value();
    state_.settings.Siota = Siota->value();
    state_.settings.angle = alpha_->isChecked() ? FilteredAngle::Alpha : FilteredAngle::Kappa;
    state_.settings.ChCop = ChCop->isChecked();
}

Progress TFangle::progress() {
    return [this](int percent) {
        Gauge1->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TFangle::showState() {
    showChart(*chart_, angleChartContent(state_));
}

void TFangle::report(const Outcome& out) {
    for (const std::string& m : out.messages)
        showMessage_(QString::fromStdString(m));
    if (out.error)
        showMessage_(QString::fromStdString(*out.error));
}

void TFangle::BangleClick() {
    const Outcome out = angleSpectraCommand(session_.main.table, state_, progress());
    showState();
    report(out);
}

void TFangle::Button1Click() {
    readSettings();
    const Outcome out = filteringCommand(session_.main.table, state_, progress());
    showState();
    report(out);
}

void TFangle::Button2Click() {
    clearGraph(state_);
    showState();
}

void TFangle::BsaveClick() {
    QString selected;
    QString path = QFileDialog::getSaveFileName(
        this, "Save as", desktop::proposedFileName(dataName(), "-angles", "csv"),
        "CSV file  (*.CSV);;Bitmap picture (*.BMP);;SVG picture (*.SVG)", &selected);
    if (path.isEmpty())
        return;
    if (!saveKindOf(path.toStdString()))
        path += selected.contains("BMP") ? ".bmp" : selected.contains("SVG") ? ".svg" : ".csv";
    saveAs(path);
}

void TFangle::saveAs(const QString& path) {
    const auto kind = saveKindOf(path.toStdString());
    if (!kind)
        return;
    const ChartPicture picture = [this](const std::string& file, desktop::PictureType type) {
        return chart_->savePicture(file, type);
    };
    const Outcome out = saveAngleChart(state_, path.toStdString(), *kind, picture);
    if (out.ok())
        state_.saved = true;
    report(out);
}

void TFangle::closeEvent(QCloseEvent* event) {
    if (angleCloseNeedsQuestion(state_) && !askClose_(QString::fromStdString(angleCloseQuestion(state_)))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace vankimp
