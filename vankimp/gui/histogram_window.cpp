#include "histogram_window.h"

#include "chart_pictures.h"
#include "colour_map_view.h"
#include "saving.h"
#include "settings_ranges.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vankimp {

namespace {

QSpinBox* spin(IntRange r, int value) {
    auto* s = new QSpinBox;
    s->setRange(r.min, r.max);
    s->setSingleStep(r.step);
    s->setValue(value);
    return s;
}

} // namespace

void showDirectionMap(desktop::ColourMapView& view, const HistGrid& grid, const HistogramWindowState& w) {
    const int s = w.SSize;
    const int columns = w.map.width, rows = w.map.height;
    view.setGreyScale(true);
    view.setAxisTitles("Iota ι [°]", "Zeta ζ [°]", "Cell value (particles × Darkness)");
    if (columns <= 0 || rows <= 0 || s <= 0) {
        // No map yet ("OK" draws it): the empty directions on their axes.
        view.clearMap();
        view.xAxis->setRange(0, 360);
        view.yAxis->setRange(0, 90);
        view.replot();
        return;
    }
    // Picture column x is iota x / s, picture row y is zeta 90 - y / s (zeta 90 at the top).
    view.setRowsDownward(true);
    view.setData(columns, rows, 0, static_cast<double>(columns - 1) / s, 90,
                 90 - static_cast<double>(rows - 1) / s,
                 [&grid](int column, int row) { return static_cast<double>(grid.cell(column, row)); });
    // A cell is drawn black from v x 255 div m + w >= 255 on, white (nearly) when empty.
    const double m = w.maximum > 0 ? w.maximum : 1;
    view.setValueRange(0, m * (255 - std::min(w.Contrast, 254)) / 255.0);
    view.replot();
}

int saturatedCells(const GreyMap& map) {
    return static_cast<int>(std::count(map.grey.begin(), map.grey.end(), std::uint8_t{0}));
}

QString saturationNote(const HistogramWindowState& w) {
    const int n = saturatedCells(w.map);
    return QString("%1 %2 saturated (black) at Darkness %3")
        .arg(n)
        .arg(n == 1 ? "cell" : "cells")
        .arg(w.Contrast);
}

bool writeDirectionMapView(const HistGrid& grid, const HistogramWindowState& w, const std::string& path,
                           int width, int height) {
    if (w.map.width <= 0 || w.map.height <= 0)
        return false;
    desktop::ColourMapView view;
    view.resize(width, height);
    showDirectionMap(view, grid, w);
    return view.savePicture(QString::fromStdString(path), width, height);
}

Tuhly::Tuhly(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("uhly");
    setWindowTitle("Histogram");
    showMessage_ = [this](const QString& text) { QMessageBox::warning(this, "Histogram", text); };
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Size:"));
    SSize = spin(SIZE_RANGE, state_.SSize);
    SSize->setSuffix(" px/\u00b0");
    controls->addWidget(SSize);
    controls->addWidget(new QLabel("Darkness:"));
    Contrast = spin(CONTRAST_RANGE, state_.Contrast);
    controls->addWidget(Contrast);
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tuhly::Button1Click);
    // The default button: Enter anywhere in the window presses it.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &Tuhly::Button1Click);
    controls->addWidget(ok);
    Button2 = new QPushButton("Save as picture...");
    Button2->setEnabled(false);
    connect(Button2, &QPushButton::clicked, this, &Tuhly::Button2Click);
    controls->addWidget(Button2);
    BSave = new QPushButton("Save as CSV...");
    BSave->setEnabled(false);
    connect(BSave, &QPushButton::clicked, this, &Tuhly::BSaveClick);
    controls->addWidget(BSave);
    saveView_ = new QPushButton("Save view (PNG, PDF)...");
    saveView_->setEnabled(false);
    connect(saveView_, &QPushButton::clicked, this, &Tuhly::saveViewClick);
    controls->addWidget(saveView_);
    Label7 = new QLabel;
    Label7->setMinimumWidth(140);
    controls->addWidget(Label7);
    saturation_ = new QLabel;
    saturation_->setObjectName("Saturation");
    controls->addWidget(saturation_);
    controls->addStretch();
    layout->addLayout(controls);

    // The map on axes with its grey-scale bar, scaled into the window and zoomable.
    Image1 = new desktop::ColourMapView;
    Image1->setObjectName("Image1");
    Image1->setMinimumSize(400, 200);
    layout->addWidget(Image1, 1);
    showDirectionMap(*Image1, *session_.grid, state_);
    readout_ = new QLabel;
    readout_->setObjectName("Readout");
    readout_->setText("Wheel or drag a rectangle to zoom, Ctrl+drag to move, Ctrl+0 for the whole map");
    layout->addWidget(readout_);
    connect(Image1, &desktop::ColourMapView::mouseAtCell, this,
            [this](bool inside, int column, int row, double, double) { mouseAtCell(inside, column, row); });
    resize(1200, 700);
}

void Tuhly::Button1Click() {
    state_.SSize = SSize->value();
    state_.Contrast = Contrast->value();
    histogramOk(session_.main.table, *session_.grid, state_);
    Label7->setText(QString::fromStdString(state_.maximumLabel));
    saturation_->setText(state_.map.width > 0 ? saturationNote(state_) : QString());
    showDirectionMap(*Image1, *session_.grid, state_);
    Button2->setEnabled(state_.savesEnabled);
    BSave->setEnabled(state_.savesEnabled);
    saveView_->setEnabled(state_.savesEnabled);
}

void Tuhly::mouseAtCell(bool inside, int column, int row) {
    if (!inside) {
        readout_->clear();
        return;
    }
    const double s = state_.SSize;
    readout_->setText(QString("Iota %1°   Zeta %2°   Cell value %3")
                          .arg(column / s, 0, 'g', 6)
                          .arg(90 - row / s, 0, 'g', 6)
                          .arg(Image1->cellValue(column, row), 0, 'g', 10));
}

void Tuhly::saveViewClick() {
    Image1->askAndSavePicture("direction map.png");
}

void Tuhly::Button2Click() {
    const QString path = QFileDialog::getSaveFileName(this, "Save as picture", QString(), "Bitmaps (*.bmp)");
    if (!path.isEmpty())
        savePicture(path.endsWith(".bmp", Qt::CaseInsensitive) ? path : path + ".bmp");
}

void Tuhly::BSaveClick() {
    const QString path = QFileDialog::getSaveFileName(this, "Save as CSV", QString(), "CSV file (*.CSV)");
    if (!path.isEmpty())
        saveCsv(path.endsWith(".csv", Qt::CaseInsensitive) ? path : path + ".csv");
}

void Tuhly::savePicture(const QString& path) {
    if (!saveMapPicture(state_.map, path.toStdString()))
        showMessage_("Cannot write \"" + path + "\".");
}

void Tuhly::saveCsv(const QString& path) {
    const Outcome out = saveMapTable(*session_.grid, path.toStdString());
    if (out.error)
        showMessage_(QString::fromStdString(*out.error));
}

} // namespace vankimp
