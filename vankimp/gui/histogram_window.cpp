#include "histogram_window.h"

#include "chart_pictures.h"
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

Tuhly::Tuhly(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("uhly");
    setWindowTitle("Histogram");
    showMessage_ = [this](const QString& text) { QMessageBox::warning(this, "Histogram", text); };
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Size:"));
    SSize = spin(SIZE_RANGE, state_.SSize);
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
    Label7 = new QLabel;
    Label7->setMinimumWidth(140);
    controls->addWidget(Label7);
    controls->addStretch();
    layout->addLayout(controls);

    // The map with its fixed axis captions: zeta 90 at the top, 0 at the bottom; iota 0 to 360.
    auto* canvas = new QWidget;
    auto* grid = new QGridLayout(canvas);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("90"));
    left->addStretch();
    left->addWidget(new QLabel("Zéta"));
    left->addStretch();
    left->addWidget(new QLabel("0"));
    grid->addLayout(left, 0, 0);
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Image1, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("0"));
    bottom->addStretch();
    bottom->addWidget(new QLabel("Iota"));
    bottom->addStretch();
    bottom->addWidget(new QLabel("360"));
    grid->addLayout(bottom, 1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    resize(1200, 700);
}

void Tuhly::Button1Click() {
    state_.SSize = SSize->value();
    state_.Contrast = Contrast->value();
    histogramOk(session_.main.table, *session_.grid, state_);
    Label7->setText(QString::fromStdString(state_.maximumLabel));
    Image1->setPixmap(QPixmap::fromImage(mapImage(state_.map)));
    Image1->setFixedSize(state_.map.width, state_.map.height);
    Button2->setEnabled(state_.savesEnabled);
    BSave->setEnabled(state_.savesEnabled);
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
