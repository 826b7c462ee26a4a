#include "qcp_chart.h"

#include "picture_files.h"

#include <qcustomplot.h>

#include <QMouseEvent>
#include <QRegularExpression>
#include <QRubberBand>

#include <algorithm>
#include <cmath>

namespace desktop {

// From this many series on they are drawn without antialiasing.
constexpr int MANY_SERIES = 100;
// A right-button drag shorter than this (pixels, either way) is a click, not a box zoom.
constexpr int MIN_BOX = 5;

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

namespace {

// A legend entry with a text of its own instead of the series' name: the name is lent the
// text while the entry is measured and drawn.
class NamedLegendItem : public QCPPlottableLegendItem {
  public:
    NamedLegendItem(QCPLegend* legend, QCPAbstractPlottable* plottable, QString text)
        : QCPPlottableLegendItem(legend, plottable), text_(std::move(text)) {}

  protected:
    void draw(QCPPainter* painter) override {
        const Lent lent(mPlottable, text_);
        QCPPlottableLegendItem::draw(painter);
    }
    QSize minimumOuterSizeHint() const override {
        const Lent lent(mPlottable, text_);
        return QCPPlottableLegendItem::minimumOuterSizeHint();
    }

  private:
    struct Lent {
        QCPAbstractPlottable* p;
        QString saved;
        Lent(QCPAbstractPlottable* plottable, const QString& text) : p(plottable), saved(plottable->name()) {
            p->setName(text);
        }
        ~Lent() { p->setName(saved); }
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
    };
    QString text_;
};

} // namespace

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
    // The wheel over an axis zooms that axis alone (QCustomPlot hands the wheel to the axis
    // under the mouse); over the plot it zooms both.
    connect(plot_, &QCustomPlot::mousePress, this, &QcpChart::mousePressed);
    connect(plot_, &QCustomPlot::mouseMove, this, &QcpChart::mouseMoved);
    connect(plot_, &QCustomPlot::mouseRelease, this, &QcpChart::mouseReleased);
    connect(plot_, &QCustomPlot::mouseWheel, this, [this] {
        if (plot_->interactions().testFlag(QCP::iRangeZoom))
            emit userRangesChanged();
    });
    plot_->installEventFilter(this);
}

bool QcpChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::Leave)
        emit readoutChanged(QString());
    return QObject::eventFilter(watched, event);
}

void QcpChart::mousePressed(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        return;
    boxZooming_ = true;
    zoomStart_ = event->position().toPoint();
}

void QcpChart::mouseMoved(QMouseEvent* event) {
    emit readoutChanged(readoutAt(event->position()));
    if (!boxZooming_ || !(event->buttons() & Qt::RightButton) ||
        !plot_->interactions().testFlag(QCP::iRangeZoom))
        return;
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, plot_);
    band_->setGeometry(QRectF(QPointF(zoomStart_), event->position()).normalized().toRect());
    band_->show();
}

void QcpChart::mouseReleased(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || !boxZooming_)
        return;
    boxZooming_ = false;
    if (band_)
        band_->hide();
    const QRectF box = QRectF(QPointF(zoomStart_), event->position()).normalized();
    if (box.width() < MIN_BOX && box.height() < MIN_BOX)
        emit contextMenuRequested(event->globalPosition().toPoint());
    else if (plot_->interactions().testFlag(QCP::iRangeZoom) && zoomToPixels(box))
        plot_->replot(QCustomPlot::rpQueuedReplot);
}

bool QcpChart::zoomToPixels(const QRectF& rect) {
    const QRectF box = rect.normalized().intersected(QRectF(plot_->axisRect()->rect()));
    if (box.width() < MIN_BOX || box.height() < MIN_BOX)
        return false;
    setUserRanges(plot_->xAxis->pixelToCoord(box.left()), plot_->xAxis->pixelToCoord(box.right()),
                  plot_->yAxis->pixelToCoord(box.bottom()), plot_->yAxis->pixelToCoord(box.top()));
    return true;
}

void QcpChart::setUserRanges(double xFrom, double xTo, double yFrom, double yTo) {
    settingRange_ = true;
    plot_->xAxis->setRange(QCPRange(std::min(xFrom, xTo), std::max(xFrom, xTo)));
    plot_->yAxis->setRange(QCPRange(std::min(yFrom, yTo), std::max(yFrom, yTo)));
    settingRange_ = false;
    userZoomed_ = true;
    emit userRangesChanged();
}

void QcpChart::setBottomRange(double lower, double upper) {
    settingRange_ = true;
    plot_->xAxis->setRange(QCPRange(std::min(lower, upper), std::max(lower, upper)));
    settingRange_ = false;
}

void QcpChart::setReadoutNames(const QString& bottom, const QString& left) {
    readoutNames_[0] = bottom;
    readoutNames_[1] = left;
}

namespace {

// "Energy [eV]" -> "Energy eV" with the value between: name and unit of an axis title.
std::pair<QString, QString> nameAndUnit(const QString& title, const QString& fallback) {
    static const QRegularExpression withUnit(R"(^(.*?)\s*[\[(]([^\])]*)[\])]\s*$)");
    const QRegularExpressionMatch m = withUnit.match(title);
    if (m.hasMatch() && !m.captured(1).isEmpty())
        return {m.captured(1), m.captured(2)};
    return {title.trimmed().isEmpty() ? fallback : title.trimmed(), QString()};
}

// A value with as many decimals as one pixel of its axis resolves.
QString valueText(const QCPAxis* axis, double pixel, double value) {
    const double step = std::abs(axis->pixelToCoord(pixel + 0.5) - axis->pixelToCoord(pixel - 0.5));
    int decimals = 0;
    if (std::isfinite(step) && step > 0)
        decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 0, 12);
    if (std::abs(value) >= 1e9 || (value != 0 && std::abs(value) < 1e-4 && decimals > 6))
        return QString::number(value, 'g', 6);
    const QString text = QString::number(value, 'f', decimals);
    return text.toDouble() == 0 ? QString::number(0.0, 'f', decimals) : text; // no "-0.0"
}

} // namespace

QString QcpChart::readoutAt(QPointF pixel) const {
    if (!plot_->axisRect()->rect().contains(pixel.toPoint()))
        return {};
    QStringList parts;
    const QCPAxis* axes[2] = {plot_->xAxis, plot_->yAxis};
    const double pixels[2] = {pixel.x(), pixel.y()};
    for (int i = 0; i < 2; ++i) {
        const auto [name, unit] =
            nameAndUnit(readoutNames_[i].isEmpty() ? axes[i]->label() : readoutNames_[i], i == 0 ? "x" : "y");
        const double value = axes[i]->pixelToCoord(pixels[i]);
        parts << name + " " + valueText(axes[i], pixels[i], value) +
                     (unit.isEmpty() ? QString() : " " + unit);
    }
    return parts.join("   ");
}

void QcpChart::setLegendName(int series, const QString& name) {
    const auto at = static_cast<std::size_t>(series);
    if (legendNames_.size() <= at)
        legendNames_.resize(at + 1);
    if (legendNames_[at] != name)
        legendDirty_ = true;
    legendNames_[at] = name;
}

void QcpChart::setAutomaticLegend(int maxSeries) {
    automaticLegend_ = maxSeries;
    legendDirty_ = true;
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
    if (legendNames_.size() > static_cast<std::size_t>(seriesInUse_))
        legendNames_[static_cast<std::size_t>(seriesInUse_)].clear();
    return seriesInUse_++;
}

void QcpChart::dropUnusedSeries() {
    while (plot_->graphCount() > seriesInUse_)
        plot_->removeGraph(plot_->graphCount() - 1);
}

QString QcpChart::legendText(int series) const {
    const auto at = static_cast<std::size_t>(series);
    return at < legendNames_.size() && !legendNames_[at].isEmpty() ? legendNames_[at]
                                                                   : plot_->graph(series)->name();
}

void QcpChart::rebuildLegend() {
    if (automaticLegend_ > 0) {
        int named = 0;
        for (int i = 0; i < plot_->graphCount(); ++i)
            if (plot_->graph(i)->visible() && !legendText(i).isEmpty())
                ++named;
        const bool show = programLegend_ || (named >= 2 && named <= automaticLegend_);
        if (show != plot_->legend->visible())
            legendDirty_ = true;
        plot_->legend->setVisible(show);
    }
    if (!plot_->legend->visible() || !legendDirty_)
        return;
    plot_->legend->clearItems();
    for (int i = 0; i < plot_->graphCount(); ++i) {
        if (!plot_->graph(i)->visible())
            continue;
        const auto at = static_cast<std::size_t>(i);
        if (at < legendNames_.size() && !legendNames_[at].isEmpty())
            plot_->legend->addItem(new NamedLegendItem(plot_->legend, plot_->graph(i), legendNames_[at]));
        else
            plot_->legend->addItem(new QCPPlottableLegendItem(plot_->legend, plot_->graph(i)));
    }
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
    programLegend_ = visible;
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
    prepare();
    std::vector<QString> names;
    for (int i = 0; i < plot_->graphCount(); ++i)
        names.push_back(legendText(i));
    copyChartToClipboard(*plot_, names);
}

} // namespace desktop
