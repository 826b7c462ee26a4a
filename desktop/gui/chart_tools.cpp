#include "chart_tools.h"

#include "message_boxes.h"
#include "picture_files.h"

#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace desktop {

namespace {

const QString PICTURE_FILTERS = "PNG picture (*.png);;PDF document (*.pdf);;SVG picture (*.svg);;"
                                "Bitmap file (*.bmp)";
constexpr int MAX_PICTURE_SIDE = 20000;

} // namespace

ChartTools::ChartTools(QcpChart& chart, QWidget* window, ChartToolOptions options)
    : QObject(window), chart_(chart), window_(window), options_(std::move(options)) {
    auto action = [this](const QString& caption, const QString& name, const QKeySequence& keys,
                         void (ChartTools::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(keys);
        window_->addAction(a); // the short-cut works while no menu shows the item
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    axisRanges_ = action("A&xis ranges...", "AxisRanges", QKeySequence(), &ChartTools::editAxisRanges);
    automaticRanges_ = new QAction("A&utomatic ranges", this);
    automaticRanges_->setObjectName("AutomaticRanges");
    automaticRanges_->setShortcut(QKeySequence("Ctrl+0"));
    window_->addAction(automaticRanges_);
    connect(automaticRanges_, &QAction::triggered, this, [this] {
        if (options_.automaticRanges)
            options_.automaticRanges();
        else
            chart_.restoreAutomaticRanges();
    });
    savePicture_ = action("Save &picture...", "SavePicture", QKeySequence(), &ChartTools::choosePicture);
    copy_ = new QAction("&Copy chart", this);
    copy_->setObjectName("CopyChart");
    connect(copy_, &QAction::triggered, this, [this] { chart_.copyToClipboard(); });
    connect(&chart_, &QcpChart::contextMenuRequested, this, &ChartTools::showContextMenu);
}

void ChartTools::addTo(QMenu* menu) const {
    menu->addAction(axisRanges_);
    menu->addAction(automaticRanges_);
    menu->addAction(savePicture_);
    menu->addAction(copy_);
}

void ChartTools::showContextMenu(const QPoint& globalPosition) {
    QMenu menu(window_);
    addTo(&menu);
    menu.exec(globalPosition);
}

QLabel* ChartTools::addReadoutTo(QStatusBar* bar) {
    auto* label = new QLabel(bar);
    label->setObjectName("ChartReadout");
    label->setMinimumWidth(260);
    bar->addPermanentWidget(label);
    connect(&chart_, &QcpChart::readoutChanged, label, &QLabel::setText);
    return label;
}

QString ChartTools::proposedPictureName(const QString& extension) const {
    return proposedFileName(options_.dataName ? options_.dataName() : QString(), options_.pictureSuffix,
                            extension);
}

bool ChartTools::savePicture(const QString& path, int width, int height) {
    const auto type = pictureTypeOfName(path);
    return type && chart_.savePicture(path.toStdString(), *type, width, height);
}

AxisRanges ChartTools::shownRanges() const {
    const QCustomPlot* plot = chart_.plot();
    return {plot->xAxis->range().lower, plot->xAxis->range().upper, plot->yAxis->range().lower,
            plot->yAxis->range().upper, plot->yAxis->scaleType() == QCPAxis::stLogarithmic};
}

void ChartTools::applyRanges(const AxisRanges& ranges) {
    if (options_.logarithmic && options_.setLogarithmic && options_.logarithmic() != ranges.logarithmic)
        options_.setLogarithmic(ranges.logarithmic);
    chart_.setUserRanges(ranges.xFrom, ranges.xTo, ranges.yFrom, ranges.yTo);
    chart_.plot()->replot(QCustomPlot::rpQueuedReplot);
}

void ChartTools::editAxisRanges() {
    const QCustomPlot* plot = chart_.plot();
    AxisRangeDialog dialog(shownRanges(), plot->xAxis->label(), plot->yAxis->label(),
                           static_cast<bool>(options_.setLogarithmic), window_);
    if (dialog.exec() == QDialog::Accepted)
        if (const auto ranges = dialog.ranges())
            applyRanges(*ranges);
}

void ChartTools::choosePicture() {
    QString folder = lastFolder_;
    if (folder.isEmpty() && options_.folder)
        folder = options_.folder();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    PictureDialog dialog(QDir(folder).filePath(proposedPictureName("png")), chart_.plot()->size(), window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.path();
    lastFolder_ = QFileInfo(path).absolutePath();
    if (!savePicture(path, dialog.pictureSize().width(), dialog.pictureSize().height()))
        showError(window_,
                  QString("The picture could not be written to %1.").arg(QDir::toNativeSeparators(path)));
}

PictureDialog::PictureDialog(const QString& path, QSize shown, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save picture");
    path_ = new QLineEdit(path);
    path_->setObjectName("PicturePath");
    path_->setMinimumWidth(380);
    auto* browse = new QPushButton("&Browse...");
    connect(browse, &QPushButton::clicked, this, [this] {
        QString filter;
        const QString suffix = QFileInfo(path_->text()).suffix().toLower();
        for (const QString& f : PICTURE_FILTERS.split(";;"))
            if (f.contains("*." + suffix))
                filter = f;
        const QString chosen =
            QFileDialog::getSaveFileName(this, "Save picture", path_->text(), PICTURE_FILTERS, &filter);
        if (chosen.isEmpty())
            return;
        QString file = chosen;
        if (QFileInfo(file).suffix().isEmpty())
            file += "." + filter.section("*.", 1).chopped(1);
        path_->setText(file);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browse);
    auto spin = [](int value, const QString& name) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(16, MAX_PICTURE_SIDE);
        box->setSuffix(" px");
        box->setValue(value);
        return box;
    };
    width_ = spin(shown.width(), "PictureWidth");
    height_ = spin(shown.height(), "PictureHeight");
    auto* shownSize = new QPushButton("&Size shown");
    connect(shownSize, &QPushButton::clicked, this, [this, shown] {
        width_->setValue(shown.width());
        height_->setValue(shown.height());
    });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(width_);
    sizeRow->addWidget(new QLabel("×"));
    sizeRow->addWidget(height_);
    sizeRow->addWidget(shownSize);
    sizeRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow("&File:", fileRow);
    form->addRow("Si&ze:", sizeRow);
    qobject_cast<QLabel*>(form->labelForField(fileRow))->setBuddy(path_);
    qobject_cast<QLabel*>(form->labelForField(sizeRow))->setBuddy(width_);
    auto* note = new QLabel("The type follows the extension: .png, .pdf, .svg or .bmp. A PDF page "
                            "has the size in points.");
    note->setWordWrap(true);
    problem_ = new QLabel;
    problem_->setStyleSheet("color: #b00000");
    problem_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PictureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PictureDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

QString PictureDialog::path() const {
    return path_->text().trimmed();
}

QSize PictureDialog::pictureSize() const {
    return {width_->value(), height_->value()};
}

void PictureDialog::accept() {
    if (!pictureTypeOfName(path())) {
        problem_->setText("Give the file the extension .png, .pdf, .svg or .bmp.");
        problem_->show();
        return;
    }
    QDialog::accept();
}

} // namespace desktop
