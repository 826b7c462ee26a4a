#include "qcustomplot_chart.h"

#include <qcustomplot.h>

#include <QSvgGenerator>

#include <algorithm>

namespace tofana {

// From this many series on they are drawn without antialiasing.
constexpr int MANY_SERIES = 100;

QColor toQColor(Colour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

Colour fromQColor(const QColor& c) {
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
           static_cast<Colour>(c.blue()) << 16;
}

static QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QCustomPlotChart::QCustomPlotChart(QCustomPlot* plot) : QObject(plot), plot_(plot) {
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->setNoAntialiasingOnDrag(true);
    QFont titleFont("Arial");
    titleFont.setPixelSize(16);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setLabelFont(titleFont);
        axis->setLabelColor(Qt::black);
    }
    plot_->legend->setVisible(false);
    // The legend is rebuilt once per redraw, not item by item for a thousand series.
    plot_->setAutoAddPlottableToLegend(false);
    // A range that changes while no series or range is being set comes from the user's wheel or drag.
    auto noteUserRange = [this] {
        if (!settingRange_)
            userZoomed_ = true;
    };
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, noteUserRange);
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, noteUserRange);
}

// Series are kept and reused by the next drawing; those left over are removed at the redraw.
void QCustomPlotChart::removeAllSeries() {
    seriesInUse_ = 0;
    legendDirty_ = true;
}

int QCustomPlotChart::addSeries(const std::string& title, Colour colour) {
    QCPGraph* graph = seriesInUse_ < plot_->graphCount() ? plot_->graph(seriesInUse_) : plot_->addGraph();
    graph->setName(qs(title));
    graph->setPen(QPen(toQColor(colour), lineWidth_));
    graph->setAdaptiveSampling(true);
    graph->setVisible(true);
    legendDirty_ = true;
    return seriesInUse_++;
}

void QCustomPlotChart::dropUnusedSeries() {
    while (plot_->graphCount() > seriesInUse_)
        plot_->removeGraph(plot_->graphCount() - 1);
}

void QCustomPlotChart::rebuildLegend() {
    if (!plot_->legend->visible() || !legendDirty_)
        return;
    plot_->legend->clearItems();
    for (int i = 0; i < plot_->graphCount(); ++i)
        if (plot_->graph(i)->visible())
            plot_->legend->addItem(new QCPPlottableLegendItem(plot_->legend, plot_->graph(i)));
    legendDirty_ = false;
}

void QCustomPlotChart::setPoints(int series, const std::vector<double>& x, const std::vector<double>& y) {
    const auto n = static_cast<qsizetype>(std::min(x.size(), y.size()));
    QVector<double> keys(n), values(n);
    const bool descending = n > 1 && x.front() > x.back();
    for (qsizetype i = 0; i < n; ++i) {
        const auto from = static_cast<std::size_t>(descending ? n - 1 - i : i);
        keys[i] = x[from];
        values[i] = y[from];
    }
    const bool sorted = std::is_sorted(keys.begin(), keys.end());
    plot_->graph(series)->setData(keys, values, sorted);
}

void QCustomPlotChart::setSeriesVisible(int series, bool visible) {
    QCPGraph* graph = plot_->graph(series);
    if (graph->visible() != visible)
        legendDirty_ = true;
    graph->setVisible(visible);
}

void QCustomPlotChart::setSeriesColour(int series, Colour colour) {
    plot_->graph(series)->setPen(QPen(toQColor(colour), lineWidth_));
}

void QCustomPlotChart::setLineWidth(int width) {
    lineWidth_ = width;
    for (int i = 0; i < plot_->graphCount(); ++i) {
        QPen pen = plot_->graph(i)->pen();
        pen.setWidth(width);
        plot_->graph(i)->setPen(pen);
    }
}

void QCustomPlotChart::setAxisTitles(const std::string& bottom, const std::string& left) {
    plot_->xAxis->setLabel(qs(bottom));
    plot_->yAxis->setLabel(qs(left));
}

void QCustomPlotChart::setLogarithmicLeftAxis(bool logarithmic) {
    QCPAxis* axis = plot_->yAxis;
    const bool isLog = axis->scaleType() == QCPAxis::stLogarithmic;
    if (isLog == logarithmic)
        return;
    settingRange_ = true; // the axis may correct its range for the new scale
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (logarithmic)
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    else
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    settingRange_ = false;
}

void QCustomPlotChart::setBottomMaximum(bool automatic, double maximum) {
    bottomAutoMax_ = automatic;
    bottomMax_ = maximum;
}

void QCustomPlotChart::setLegendVisible(bool visible) {
    if (visible != plot_->legend->visible())
        legendDirty_ = true;
    plot_->legend->setVisible(visible);
}

static Qt::PenStyle penStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

void QCustomPlotChart::setMarkers(const std::vector<VerticalMarker>& markers) {
    for (QCPAbstractItem* item : markerItems_)
        plot_->removeItem(item);
    markerItems_.clear();
    for (const VerticalMarker& m : markers) {
        auto* line = new QCPItemStraightLine(plot_);
        line->point1->setCoords(m.x, 0);
        line->point2->setCoords(m.x, 1);
        line->setPen(QPen(toQColor(m.colour), 1, penStyle(m.style)));
        line->setClipToAxisRect(true);
        markerItems_.push_back(line);
        if (m.label.empty())
            continue;
        auto* text = new QCPItemText(plot_);
        text->position->setTypeX(QCPItemPosition::ptPlotCoords);
        text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        text->position->setCoords(m.x, 0);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setPadding(QMargins(10, 10, 0, 0));
        QFont font("Arial");
        font.setPixelSize(20);
        font.setBold(m.bold);
        font.setItalic(m.italic);
        text->setFont(font);
        text->setColor(toQColor(m.colour));
        text->setText(qs(m.label));
        text->setClipToAxisRect(true);
        markerItems_.push_back(text);
    }
}

double QCustomPlotChart::pixelToX(double px) const {
    return plot_->xAxis->pixelToCoord(px);
}
double QCustomPlotChart::pixelToY(double py) const {
    return plot_->yAxis->pixelToCoord(py);
}

void QCustomPlotChart::rescaleToData() {
    settingRange_ = true;
    plot_->rescaleAxes(true);
    if (!bottomAutoMax_)
        plot_->xAxis->setRangeUpper(bottomMax_);
    settingRange_ = false;
}

void QCustomPlotChart::prepare() {
    dropUnusedSeries();
    rebuildLegend();
    // Smooth lines cost most of a replot; with a long series they are drawn plain so that the
    // chart keeps up with the mouse.
    plot_->setNotAntialiasedElements(plot_->graphCount() > MANY_SERIES ? QCP::aePlottables : QCP::aeNone);
}

void QCustomPlotChart::redraw(bool rescale) {
    prepare();
    if (rescale && !userZoomed_)
        rescaleToData();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void QCustomPlotChart::restoreAutomaticRanges() {
    prepare();
    userZoomed_ = false;
    rescaleToData();
    plot_->replot(QCustomPlot::rpImmediateRefresh);
}

bool QCustomPlotChart::savePicture(const std::string& path, SaveType type) {
    prepare();
    const int width = plot_->width();
    const int height = plot_->height();
    if (type == SaveType::Bitmap)
        return plot_->saveBmp(qs(path), width, height, 1.0);
    if (type != SaveType::Svg)
        return false;
    QSvgGenerator generator;
    generator.setFileName(qs(path));
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle("Tofana");
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    plot_->toPainter(&painter, width, height);
    return painter.end();
}

} // namespace tofana
