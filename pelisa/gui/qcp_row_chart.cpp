#include "qcp_row_chart.h"

#include "chart_tools.h"
#include "colour_map_view.h"
#include "picture_files.h"
#include "qcp_chart.h"
#include "readouts.h"
#include "section_image_view.h"
#include "xps_error.h"
#include "xps_session.h"

#include <qcustomplot.h>

#include <QEvent>
#include <QTimer>

#include <cmath>
#include <functional>

namespace pelisa {

namespace {

// 0x00BBGGRR: the last row red as the single row always was, the others in colours of their own.
constexpr desktop::Colour ROW_COLOURS[] = {0xE00000, 0x00A000, 0x0080FF, 0xC000C0, 0x808000,
                                           0x204080, 0x800000, 0x008080, 0x800080, 0x808080};
constexpr desktop::Colour RED = 0x0000FF;
// The most rows a legend is shown for by itself.
constexpr int LEGEND_ROWS = 12;

// Calls back when the watched widget's size changes (the views then line up again).
class ResizeWatch : public QObject {
  public:
    ResizeWatch(QObject* parent, std::function<void()> onResize)
        : QObject(parent), onResize_(std::move(onResize)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            onResize_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onResize_;
};

} // namespace

QcpRowChart::QcpRowChart(QWidget* parent)
    : plot_(new QCustomPlot(parent)), chart_(new desktop::QcpChart(plot_)),
      context_(std::make_unique<QObject>()) {
    plot_->setObjectName("Chart1");
    plot_->setFocusPolicy(Qt::ClickFocus); // its short-cuts work once it was clicked
    QFont small = plot_->font();
    small.setPixelSize(12);
    plot_->plotLayout()->insertRow(0);
    QFont titleFont = small;
    titleFont.setBold(true);
    title_ = new QCPTextElement(plot_, QString(), titleFont);
    title_->setMargins(QMargins(0, 2, 0, 0));
    plot_->plotLayout()->addElement(0, 0, title_);
    chart_->setAxisTitles("Binding energy [eV]", "Intensity");
    chart_->setAutomaticLegend(LEGEND_ROWS);
    plot_->legend->setFont(small);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setLabelFont(small);
        axis->setTickLabelFont(small);
    }
    plot_->yAxis->ticker()->setTickCount(3);
    plot_->setMouseTracking(true);
    QObject::connect(plot_, &QCustomPlot::mouseMove, context_.get(), [this](QMouseEvent* e) {
        if (onMouseMove)
            onMouseMove(e->position().x());
    });
    desktop::ChartToolOptions options;
    options.shortcutsOnChart = true; // the image above answers Ctrl+0 for itself
    options.dataName = [this] { return dataName_; };
    options.folder = [this] { return folder_; };
    options.pictureSuffix = "-row";
    options.automaticRanges = [this] {
        following_ = true; // the whole row, without moving the image to it
        chart_->restoreAutomaticRanges();
        following_ = false;
        if (image_)
            image_->showWholeMap(); // which the chart follows
        followImage();
    };
    tools_ = new desktop::ChartTools(*chart_, plot_, options);
}

QcpRowChart::~QcpRowChart() {
    context_.reset();     // no handler of this chart runs any more
    if (!plot_->parent()) // drawn off screen, not in a window
        delete plot_;
}

QWidget* QcpRowChart::widget() {
    return plot_;
}

QString QcpRowChart::title() const {
    return title_->text();
}

double QcpRowChart::keyOfColumn(double column) const {
    const double n = static_cast<double>(std::max<std::size_t>(values_.size(), 1));
    const double perColumn = (last_ - first_) / n;
    if (!std::isfinite(first_) || !std::isfinite(perColumn) || perColumn == 0)
        return column;
    return first_ + column * perColumn;
}

void QcpRowChart::setEnergyRange(double first, double last) {
    first_ = first;
    last_ = last;
}

void QcpRowChart::setPictureName(const std::string& dataName, const std::string& folder) {
    dataName_ = QString::fromStdString(dataName);
    folder_ = QString::fromStdString(folder);
}

void QcpRowChart::addContextAction(QAction* action) {
    tools_->addContextAction(action);
}

void QcpRowChart::clear() {
    values_.clear();
    chart_->removeAllSeries();
    title_->setText(QString());
    // The next series is shown whole: a zoom of the last one means nothing for it.
    following_ = true;
    chart_->restoreAutomaticRanges();
    following_ = false;
}

void QcpRowChart::showRow(const std::vector<double>& values) {
    showRows({{std::string(), values}}, std::string());
}

void QcpRowChart::drawRows(const std::vector<ChartRowData>& rows) {
    chart_->removeAllSeries();
    values_ = rows.empty() ? std::vector<double>() : rows.back().values;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool last = r + 1 == rows.size();
        const desktop::Colour colour = last ? RED : ROW_COLOURS[r % std::size(ROW_COLOURS)];
        const int series = chart_->addSeries(rows[r].name, colour);
        std::vector<double> x(rows[r].values.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = keyOfColumn(static_cast<double>(i) + 0.5); // under the centre of column i
        chart_->setPoints(series, x, rows[r].values);
    }
    const bool energies = keyOfColumn(1) != 1.0 || keyOfColumn(0) != 0.0;
    chart_->setAxisTitles(energies ? "Binding energy [eV]" : "Column", "Intensity");
    // Falling energies run from the left, as the columns of the image do.
    plot_->xAxis->setRangeReversed(keyOfColumn(1) < keyOfColumn(0));
}

void QcpRowChart::showRows(const std::vector<ChartRowData>& rows, const std::string& title) {
    title_->setText(QString::fromStdString(title));
    chart_->setPictureTitle(title_->text());
    drawRows(rows);
    following_ = true; // the values' range, while the energies stay those of the image
    chart_->redraw(true);
    following_ = false;
    followImage();
}

double QcpRowChart::xAtPixel(double px) const {
    const double key = chart_->pixelToX(px);
    const double perColumn = keyOfColumn(1) - keyOfColumn(0);
    return (key - keyOfColumn(0)) / perColumn - 0.5;
}

// The energy axis shows what the image shows; without an image, the whole section.
void QcpRowChart::followImage() {
    if (following_)
        return;
    following_ = true;
    if (image_)
        chart_->setBottomRange(image_->xAxis->range().lower, image_->xAxis->range().upper);
    else if (!values_.empty())
        chart_->setBottomRange(keyOfColumn(0), keyOfColumn(static_cast<double>(values_.size())));
    plot_->replot(QCustomPlot::rpQueuedReplot);
    following_ = false;
}

void QcpRowChart::lineUpWith(desktop::ColourMapView* image) {
    image_ = image;
    QObject::connect(image->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), context_.get(),
                     [this] { followImage(); });
    QObject::connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), context_.get(),
                     [this](const QCPRange& range) {
                         if (following_ || !image_)
                             return;
                         following_ = true; // the user zoomed or moved the chart's energies
                         image_->xAxis->setRange(range);
                         image_->replot(QCustomPlot::rpQueuedReplot);
                         following_ = false;
                     });
    // After a drawing of either, once the drawing is done (a view does not draw again inside its
    // own drawing).
    auto queueLineUp = [this] {
        if (lineUpQueued_)
            return;
        lineUpQueued_ = true;
        QTimer::singleShot(0, context_.get(), [this] {
            lineUpQueued_ = false;
            lineUp();
        });
    };
    QObject::connect(image, &QCustomPlot::afterReplot, context_.get(), queueLineUp);
    QObject::connect(plot_, &QCustomPlot::afterReplot, context_.get(), queueLineUp);
    auto* watch = new ResizeWatch(context_.get(), [this] {
        if (image_)
            image_->replot(QCustomPlot::rpQueuedReplot);
    });
    plot_->installEventFilter(watch);
}

// The left and right edges of the two plot areas meet: each axis rect gets at least the room the
// other needs on the left, and the chart keeps free on the right what the image's grey-scale bar
// takes.
void QcpRowChart::lineUp() {
    if (!image_ || liningUp_ || !plot_->isVisible() || !image_->isVisible())
        return;
    auto edges = [](QCustomPlot* p) {
        const QRect r = p->axisRect()->rect();
        const int left = p->mapTo(p->window(), r.topLeft()).x();
        const int right = p->mapTo(p->window(), r.topRight()).x();
        return std::pair{left, right};
    };
    if (edges(plot_) == edges(image_))
        return;
    liningUp_ = true;
    // The room each needs by itself, then the larger of the two for both.
    image_->axisRect()->setMinimumMargins(QMargins());
    plot_->axisRect()->setMinimumMargins(QMargins());
    image_->replot(QCustomPlot::rpImmediateRefresh);
    plot_->replot(QCustomPlot::rpImmediateRefresh);
    const int imageOrigin = image_->mapTo(image_->window(), QPoint(0, 0)).x();
    const int chartOrigin = plot_->mapTo(plot_->window(), QPoint(0, 0)).x();
    const auto [imageLeft, imageRight] = edges(image_);
    const auto [chartLeft, chartRight] = edges(plot_);
    const int left = std::max(imageLeft, chartLeft);
    const int right = std::min(imageRight, chartRight);
    image_->axisRect()->setMinimumMargins(QMargins(left - imageOrigin, 0, 0, 0));
    // The chart's axis rect fills its widget across: its right margin is the rest of the width.
    const int chartEnd = chartOrigin + plot_->width() - 1;
    plot_->axisRect()->setMinimumMargins(QMargins(left - chartOrigin, 0, chartEnd - right, 0));
    image_->replot(QCustomPlot::rpImmediateRefresh);
    plot_->replot(QCustomPlot::rpImmediateRefresh);
    liningUp_ = false;
}

std::vector<ChartRowData> chartRowData(const XpsSession& session) {
    std::vector<ChartRowData> rows;
    if (!session.loaded())
        return rows;
    const TXPSdata& s = session.section();
    for (int row : session.chartRows()) {
        if (row < 0 || row >= s.Rows)
            continue;
        const auto& values = s.Displayed()[static_cast<std::size_t>(row)];
        rows.push_back({rowLegendName(row, session.files()),
                        std::vector<double>(values.begin(), values.begin() + s.Width)});
    }
    return rows;
}

void writeRowChartPicture(const XpsSession& session, const std::string& path, int width, int height) {
    const std::vector<ChartRowData> rows = chartRowData(session);
    if (rows.empty())
        throw XpsError("No row is shown in the row chart");
    if (!desktop::pictureTypeOfName(QString::fromStdString(path)))
        throw XpsError("\"" + path + "\" is not a .png, .pdf, .svg or .bmp file name");
    startScriptApplication();
    QcpRowChart chart;
    chart.widget()->resize(width, height);
    const TXPSdata& s = session.section();
    chart.setEnergyRange(s.EnergyFirst, s.EnergyLast);
    chart.showRows(rows, rowChartTitle(session.CurrentSection(), session.chartRows(), session.files()));
    chart.chart().restoreAutomaticRanges();
    chart.chart().setBottomRange(chart.keyOfColumn(0), chart.keyOfColumn(s.Width));
    if (!chart.tools().savePicture(QString::fromStdString(path), width, height))
        throw XpsError("Cannot write " + path);
}

} // namespace pelisa
