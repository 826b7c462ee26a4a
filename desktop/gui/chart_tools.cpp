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

const QStringList PICTURE_FILTERS = {"PNG picture (*.png)", "PDF document (*.pdf)", "SVG picture (*.svg)",
                                     "Bitmap file (*.bmp)"};
const QStringList PICTURE_EXTENSIONS = {"png", "pdf", "svg", "bmp"};
constexpr int MAX_PICTURE_SIDE = 20000;

// ".png, .pdf, .svg or .bmp"
QString extensionList(const QStringList& extensions) {
    QStringList dotted;
    for (const QString& e : extensions)
        dotted << "." + e;
    const QString last = dotted.takeLast();
    return dotted.isEmpty() ? last : dotted.join(", ") + " or " + last;
}

} // namespace

ChartTools::ChartTools(QcpChart& chart, QWidget* window, ChartToolOptions options)
    : QObject(window), chart_(chart), window_(window), options_(std::move(options)) {
    auto action = [this](const QString& caption, const QString& name, const QKeySequence& keys,
                         void (ChartTools::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    axisRanges_ = action("A&xis ranges...", "AxisRanges", QKeySequence(), &ChartTools::editAxisRanges);
    automaticRanges_ = new QAction("A&utomatic ranges", this);
    automaticRanges_->setObjectName("AutomaticRanges");
    automaticRanges_->setShortcut(QKeySequence("Ctrl+0"));
    connect(automaticRanges_, &QAction::triggered, this, [this] {
        if (options_.automaticRanges)
            options_.automaticRanges();
        else
            chart_.restoreAutomaticRanges();
    });
    savePicture_ = action("Save &picture...", "SavePicture", QKeySequence(), &ChartTools::choosePicture);
    copy_ = new QAction("&Copy chart", this);
    copy_->setObjectName("CopyChart");
    copy_->setShortcut(QKeySequence::Copy);
    copy_->setToolTip("The chart as a picture and its data shown as a table");
    connect(copy_, &QAction::triggered, this, [this] { chart_.copyToClipboard(); });
    logarithmic_ = new QAction("&Logarithmic value axis", this);
    logarithmic_->setObjectName("LogarithmicAxis");
    logarithmic_->setCheckable(true);
    connect(logarithmic_, &QAction::triggered, this, [this](bool on) { setLogarithmic(on); });
    // The short-cuts work while no menu shows the items.
    QWidget* owner = options_.shortcutsOnChart ? static_cast<QWidget*>(chart_.plot()) : window_;
    for (QAction* a : {axisRanges_, automaticRanges_, savePicture_, copy_}) {
        if (options_.shortcutsOnChart)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        owner->addAction(a);
    }
    connect(&chart_, &QcpChart::contextMenuRequested, this, &ChartTools::showContextMenu);
}

void ChartTools::addTo(QMenu* menu) const {
    menu->addAction(axisRanges_);
    menu->addAction(automaticRanges_);
    if (!options_.setLogarithmic)
        menu->addAction(logarithmic_);
    menu->addAction(savePicture_);
    menu->addAction(copy_);
    connect(menu, &QMenu::aboutToShow, logarithmic_, [this] { logarithmic_->setChecked(logarithmic()); });
}

void ChartTools::fillContextMenu(QMenu* menu) {
    logarithmic_->setChecked(logarithmic());
    menu->addAction(axisRanges_);
    menu->addAction(automaticRanges_);
    menu->addAction(logarithmic_);
    menu->addAction(savePicture_);
    menu->addAction(copy_);
    if (!extraActions_.empty())
        menu->addSeparator();
    for (QAction* a : extraActions_)
        menu->addAction(a);
}

void ChartTools::showContextMenu(const QPoint& globalPosition) {
    QMenu menu(window_);
    fillContextMenu(&menu);
    menu.exec(globalPosition);
}

bool ChartTools::logarithmic() const {
    if (options_.logarithmic)
        return options_.logarithmic();
    return chart_.plot()->yAxis->scaleType() == QCPAxis::stLogarithmic;
}

void ChartTools::setLogarithmic(bool on) {
    logarithmic_->setChecked(on);
    if (logarithmic() == on)
        return;
    if (options_.setLogarithmic) {
        options_.setLogarithmic(on);
        return;
    }
    chart_.setLogarithmicLeftAxis(on);
    chart_.redraw(true);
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
            plot->yAxis->range().upper, logarithmic()};
}

void ChartTools::applyRanges(const AxisRanges& ranges) {
    setLogarithmic(ranges.logarithmic);
    chart_.setUserRanges(ranges.xFrom, ranges.xTo, ranges.yFrom, ranges.yTo);
    chart_.plot()->replot(QCustomPlot::rpQueuedReplot);
}

void ChartTools::editAxisRanges() {
    const QCustomPlot* plot = chart_.plot();
    AxisRangeDialog dialog(shownRanges(), plot->xAxis->label(), plot->yAxis->label(), true, window_);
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

PictureDialog::PictureDialog(const QString& path, QSize shown, QWidget* parent, const QStringList& extensions)
    : QDialog(parent), extensions_(extensions.isEmpty() ? PICTURE_EXTENSIONS : extensions) {
    setWindowTitle("Save picture");
    QStringList filters;
    for (const QString& f : PICTURE_FILTERS)
        if (extensions_.contains(f.section("*.", 1).chopped(1)))
            filters << f;
    path_ = new QLineEdit(path);
    path_->setObjectName("PicturePath");
    path_->setMinimumWidth(380);
    auto* browse = new QPushButton("&Browse...");
    connect(browse, &QPushButton::clicked, this, [this, filters] {
        QString filter;
        const QString suffix = QFileInfo(path_->text()).suffix().toLower();
        for (const QString& f : filters)
            if (f.contains("*." + suffix))
                filter = f;
        const QString chosen =
            QFileDialog::getSaveFileName(this, "Save picture", path_->text(), filters.join(";;"), &filter);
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
    QString noteText = "The type follows the extension: " + extensionList(extensions_) + ".";
    if (extensions_.contains("pdf"))
        noteText += " A PDF page has the size in points.";
    auto* note = new QLabel(noteText);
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
    if (!pictureTypeOfName(path()) || !extensions_.contains(QFileInfo(path()).suffix().toLower())) {
        problem_->setText("Give the file the extension " + extensionList(extensions_) + ".");
        problem_->show();
        return;
    }
    QDialog::accept();
}

} // namespace desktop
