#include "colour_map_view.h"

#include "chart_tools.h"
#include "picture_files.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

namespace {

// The distance between the centres of neighbouring cells; 1 for a single cell.
double stepOf(double first, double last, int count) {
    return count > 1 && last != first ? (last - first) / (count - 1) : 1.0;
}

// The whole extent of `count` cells, from the outer edge of the first to that of the last.
QCPRange extentOf(double first, double last, int count) {
    const double half = std::abs(stepOf(first, last, count)) / 2;
    return {std::min(first, last) - half, std::max(first, last) + half};
}

// The index of the cell whose centre lies nearest to `coordinate`, or -1 outside the cells.
int cellIndex(double coordinate, double first, double last, int count) {
    const double position = (coordinate - first) / stepOf(first, last, count) + 0.5;
    if (!(position >= 0) || position >= count)
        return -1;
    return static_cast<int>(std::floor(position));
}

} // namespace

ColourMapView::ColourMapView(QWidget* parent)
    : QCustomPlot(parent), map_(new QCPColorMap(xAxis, yAxis)), scale_(new QCPColorScale(this)) {
    plotLayout()->addElement(0, 1, scale_);
    scale_->setType(QCPAxis::atRight);
    scale_->setBarWidth(14);
    map_->setColorScale(scale_);
    map_->setInterpolate(false);
    auto* margins = new QCPMarginGroup(this);
    axisRect()->setMarginGroup(QCP::msTop | QCP::msBottom, margins);
    scale_->setMarginGroup(QCP::msTop | QCP::msBottom, margins);
    setGreyScale(false);

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    setSelectionRectMode(QCP::srmZoom);
    setMouseTracking(true);
    connect(this, &QCustomPlot::mouseWheel, this, &ColourMapView::onWheel);
    connect(this, &QCustomPlot::mousePress, this, &ColourMapView::onPress);
    connect(this, &QCustomPlot::mouseMove, this, &ColourMapView::onMove);

    auto* whole = new QAction("Whole map", this);
    whole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    whole->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(whole, &QAction::triggered, this, &ColourMapView::showWholeMap);
    addAction(whole);
    auto* copy = new QAction("Copy map", this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copy->setToolTip("The view as a picture and its cells as a table");
    connect(copy, &QAction::triggered, this, &ColourMapView::copyToClipboard);
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setFocusPolicy(Qt::ClickFocus); // Ctrl+0 reaches the map once it was clicked
}

void ColourMapView::setGreyScale(bool darkerForMore) {
    QCPColorGradient gradient(QCPColorGradient::gpGrayscale);
    gradient.setLevelCount(256);
    if (darkerForMore)
        gradient = gradient.inverted();
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    map_->setGradient(gradient);
}

void ColourMapView::setAxisTitles(const QString& bottom, const QString& left, const QString& scale) {
    xAxis->setLabel(bottom);
    yAxis->setLabel(left);
    scale_->axis()->setLabel(scale);
}

void ColourMapView::setData(int columns, int rows, double firstKey, double lastKey, double firstValue,
                            double lastValue, const std::function<double(int, int)>& value) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    if (columns_ == 0 || rows_ == 0) {
        clearMap();
        return;
    }
    const bool keyDown = lastKey < firstKey;
    const bool valueDown = lastValue < firstValue;
    // The map data keeps its cells in ascending coordinates; a single cell is held twice, since
    // the data needs two cell centres to know a cell's size.
    const int dataColumns = std::max(columns_, 2);
    const int dataRows = std::max(rows_, 2);
    const QCPRange keys = extentOf(firstKey, lastKey, columns_);
    const QCPRange values = extentOf(firstValue, lastValue, rows_);
    const double keyHalf = keys.size() / dataColumns / 2;
    const double valueHalf = values.size() / dataRows / 2;
    auto* data =
        new QCPColorMapData(dataColumns, dataRows, QCPRange(keys.lower + keyHalf, keys.upper - keyHalf),
                            QCPRange(values.lower + valueHalf, values.upper - valueHalf));
    for (int x = 0; x < dataColumns; ++x) {
        const int ascendingColumn = std::min(x, columns_ - 1);
        const int column = keyDown ? columns_ - 1 - ascendingColumn : ascendingColumn;
        for (int y = 0; y < dataRows; ++y) {
            const int ascendingRow = std::min(y, rows_ - 1);
            const int row = valueDown ? rows_ - 1 - ascendingRow : ascendingRow;
            data->setCell(x, y, value(column, row));
        }
    }
    map_->setData(data, false);
    xAxis->setRangeReversed(keyDown);
    yAxis->setRangeReversed(valueDown != rowsDownward_);
    firstKey_ = firstKey;
    lastKey_ = lastKey;
    firstValue_ = firstValue;
    lastValue_ = lastValue;
    showWholeMap();
}

void ColourMapView::setRowsDownward(bool downward) {
    rowsDownward_ = downward;
    yAxis->setRangeReversed((lastValue_ < firstValue_) != downward);
}

void ColourMapView::setValueRange(double low, double high) {
    if (!(high > low))
        high = low + 1; // a flat map: its one value at the low end of the scale
    map_->setDataRange(QCPRange(low, high));
}

void ColourMapView::clearMap() {
    columns_ = rows_ = 0;
    map_->data()->clear();
    replot();
}

double ColourMapView::cellValue(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return std::numeric_limits<double>::quiet_NaN();
    const double key = firstKey_ + column * stepOf(firstKey_, lastKey_, columns_);
    const double value = firstValue_ + row * stepOf(firstValue_, lastValue_, rows_);
    return map_->data()->data(key, value);
}

QPointF ColourMapView::coordinatesAt(QPointF position) const {
    return {xAxis->pixelToCoord(position.x()), yAxis->pixelToCoord(position.y())};
}

bool ColourMapView::cellAt(QPointF position, int& column, int& row) const {
    if (!hasMap() || !axisRect()->rect().contains(position.toPoint()))
        return false;
    const QPointF c = coordinatesAt(position);
    column = cellIndex(c.x(), firstKey_, lastKey_, columns_);
    row = cellIndex(c.y(), firstValue_, lastValue_, rows_);
    return column >= 0 && row >= 0;
}

void ColourMapView::showWholeMap() {
    if (hasMap()) {
        xAxis->setRange(extentOf(firstKey_, lastKey_, columns_));
        yAxis->setRange(extentOf(firstValue_, lastValue_, rows_));
    }
    replot();
}

bool ColourMapView::savePicture(const QString& path, int width, int height) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "pdf")
        return false;
    if (width <= 0 || height <= 0) {
        width = this->width();
        height = this->height();
    }
    return saveChartPicture(*this, path.toStdString(), suffix == "png" ? PictureType::Png : PictureType::Pdf,
                            width, height, windowTitle());
}

bool ColourMapView::askAndSavePicture(const QString& proposedName) {
    PictureDialog dialog(proposedName, size(), this, {"png", "pdf"});
    dialog.setWindowTitle("Save view as picture");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString path = dialog.path();
    if (savePicture(path, dialog.pictureSize().width(), dialog.pictureSize().height()))
        return true;
    QMessageBox::critical(this, "Save view as picture", "Cannot write \"" + path + "\".");
    return false;
}

QString ColourMapView::shownCellsText() const {
    if (!hasMap())
        return {};
    // The cells whose centres lie in the ranges shown, in the order the view shows them.
    auto shown = [](const QCPAxis* axis, double first, double last, int count) {
        std::vector<int> cells;
        const double step = stepOf(first, last, count);
        for (int i = 0; i < count; ++i)
            if (axis->range().contains(first + i * step))
                cells.push_back(i);
        if (axis->rangeReversed())
            std::reverse(cells.begin(), cells.end());
        return cells;
    };
    const std::vector<int> columns = shown(xAxis, firstKey_, lastKey_, columns_);
    std::vector<int> rows = shown(yAxis, firstValue_, lastValue_, rows_);
    std::reverse(rows.begin(), rows.end()); // top row first
    auto number = [](double v) { return std::isnan(v) ? QString() : QString::number(v, 'g', 12); };
    QString text = yAxis->label() + " \\ " + xAxis->label();
    for (int c : columns)
        text += '\t' + number(firstKey_ + c * stepOf(firstKey_, lastKey_, columns_));
    text += '\n';
    for (int r : rows) {
        text += number(firstValue_ + r * stepOf(firstValue_, lastValue_, rows_));
        for (int c : columns)
            text += '\t' + number(cellValue(c, r));
        text += '\n';
    }
    return text;
}

void ColourMapView::copyToClipboard() {
    auto* data = new QMimeData;
    data->setImageData(toPixmap().toImage());
    data->setText(shownCellsText());
    QApplication::clipboard()->setMimeData(data);
}

void ColourMapView::onWheel(QWheelEvent* event) {
    // Over the plot both axes zoom; over an axis only that one.
    const QRect plot = axisRect()->rect();
    const QPoint p = event->position().toPoint();
    Qt::Orientations zoom = Qt::Horizontal | Qt::Vertical;
    if (p.y() > plot.bottom() || p.y() < plot.top())
        zoom = Qt::Horizontal;
    else if (p.x() < plot.left() || p.x() > plot.right())
        zoom = Qt::Vertical;
    axisRect()->setRangeZoom(zoom);
}

void ColourMapView::onPress(QMouseEvent* event) {
    // A plain drag zooms into its rectangle, Ctrl+drag pans.
    const bool pan = event->modifiers() & Qt::ControlModifier;
    setSelectionRectMode(pan || event->button() != Qt::LeftButton ? QCP::srmNone : QCP::srmZoom);
}

void ColourMapView::onMove(QMouseEvent* event) {
    const QPointF p = event->position();
    if (!axisRect()->rect().contains(p.toPoint())) {
        emit mouseLeftMap();
        return;
    }
    int column = -1, row = -1;
    const bool inside = cellAt(p, column, row);
    const QPointF c = coordinatesAt(p);
    emit mouseAtCell(inside, column, row, c.x(), c.y());
}

void ColourMapView::leaveEvent(QEvent* event) {
    QCustomPlot::leaveEvent(event);
    emit mouseLeftMap();
}

void useWholeNumberTicks(QCPAxis* axis) {
    QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
    ticker->setTickStep(1.0);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    axis->setTicker(ticker);
}

} // namespace desktop
