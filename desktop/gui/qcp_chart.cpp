#include "qcp_chart.h"

#include "picture_files.h"

#include <qcustomplot.h>

#include <algorithm>

namespace desktop {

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

QcpChart::QcpChart(QCustomPlot* plot) : QObject(plot), plot_(plot) {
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
void QcpChart::removeAllSeries() {
    seriesInUse_ = 0;
    legendDirty_ = true;
}

int QcpChart::addSeries(const std::string& title, Colour colour) {
    QCPGraph* graph = seriesInUse_ < plot_->graphCount() ? plot_->graph(seriesInUse_) : plot_->addGraph();
    graph->setName(qs(title));
    graph->setPen(QPen(toQColor(colour), lineWidth_));
    graph->setAdaptiveSampling(true);
    graph->setVisible(true);
    legendDirty_ = true;
    return seriesInUse_++;
}

void QcpChart::dropUnusedSeries() {
    while (plot_->graphCount() > seriesInUse_)
        plot_->removeGraph(plot_->graphCount() - 1);
}

void QcpChart::rebuildLegend() {
    if (!plot_->legend->visible() || !legendDirty_)
        return;
    plot_->legend->clearItems();
    for (int i = 0; i < plot_->graphCount(); ++i)
        if (plot_->graph(i)->visible())
            plot_->legend->addItem(new QCPPlottableLegendItem(plot_->legend, plot_->graph(i)));
    legendDirty_ = false;
}

void QcpChart::setPoints(int series, const std::vector<double>& x, const std::vector<double>& y) {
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

void QcpChart::setSeriesVisible(int series, bool visible) {
    QCPGraph* graph = plot_->graph(series);
    if (graph->visible() != visible)
        legendDirty_ = true;
    graph->setVisible(visible);
}

void QcpChart::setSeriesColour(int series, Colour colour) {
    plot_->graph(series)->setPen(QPen(toQColor(colour), lineWidth_));
}

void QcpChart::setLineWidth(int width) {
    lineWidth_ = width;
    for (int i = 0; i < plot_->graphCount(); ++i) {
        QPen pen = plot_->graph(i)->pen();
        pen.setWidth(width);
        plot_->graph(i)->setPen(pen);
    }
}

void QcpChart::setAxisTitles(const std::string& bottom, const std::string& left) {
    plot_->xAxis->setLabel(qs(bottom));
    plot_->yAxis->setLabel(qs(left));
}

void QcpChart::setLogarithmicLeftAxis(bool logarithmic) {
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

void QcpChart::setBottomMaximum(bool automatic, double maximum) {
    bottomAutoMax_ = automatic;
    bottomMax_ = maximum;
}

void QcpChart::setLegendVisible(bool visible) {
    if (visible != plot_->legend->visible())
        legendDirty_ = true;
    plot_->legend->setVisible(visible);
}

double QcpChart::pixelToX(double px) const {
    return plot_->xAxis->pixelToCoord(px);
}
double QcpChart::pixelToY(double py) const {
    return plot_->yAxis->pixelToCoord(py);
}

void QcpChart::rescaleToData() {
    settingRange_ = true;
    plot_->rescaleAxes(true);
    if (!bottomAutoMax_)
        plot_->xAxis->setRangeUpper(bottomMax_);
    settingRange_ = false;
}

void QcpChart::prepare() {
    dropUnusedSeries();
    rebuildLegend();
    // Smooth lines cost most of a replot; with a long series they are drawn plain so that the
    // chart keeps up with the mouse.
    plot_->setNotAntialiasedElements(plot_->graphCount() > MANY_SERIES ? QCP::aePlottables : QCP::aeNone);
}

void QcpChart::redraw(bool rescale) {
    prepare();
    if (rescale && !userZoomed_)
        rescaleToData();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void QcpChart::restoreAutomaticRanges() {
    prepare();
    userZoomed_ = false;
    rescaleToData();
    plot_->replot(QCustomPlot::rpImmediateRefresh);
}

void QcpChart::setZoomAndPan(bool enabled) {
    plot_->setInteractions(enabled ? QCP::iRangeDrag | QCP::iRangeZoom : QCP::Interactions());
}

bool QcpChart::savePicture(const std::string& path, PictureType type) {
    return savePicture(path, type, plot_->width(), plot_->height());
}

bool QcpChart::savePicture(const std::string& path, PictureType type, int width, int height) {
    prepare();
    return saveChartPicture(*plot_, path, type, width, height, pictureTitle_);
}

void QcpChart::copyToClipboard() {
    copyChartToClipboard(*plot_);
}

} // namespace desktop
