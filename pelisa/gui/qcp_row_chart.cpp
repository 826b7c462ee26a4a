#include "qcp_row_chart.h"

#include "qcp_chart.h"

#include <qcustomplot.h>

#include <cmath>

namespace pelisa {

constexpr desktop::Colour RED = 0x0000FF; // 0x00BBGGRR

QcpRowChart::QcpRowChart(QWidget* parent)
    : plot_(new QCustomPlot(parent)), chart_(new desktop::QcpChart(plot_)) {
    plot_->setObjectName("Chart1");
    chart_->addSeries("", RED);
    chart_->setAxisTitles("Binding energy [eV]", "Intensity");
    QFont small = plot_->font();
    small.setPixelSize(12);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setLabelFont(small);
        axis->setTickLabelFont(small);
    }
    plot_->yAxis->ticker()->setTickCount(3);
    plot_->setMouseTracking(true);
    QObject::connect(plot_, &QCustomPlot::mouseMove, plot_, [this](QMouseEvent* e) {
        if (onMouseMove)
            onMouseMove(e->position().x());
    });
}

QWidget* QcpRowChart::widget() {
    return plot_;
}

bool QcpRowChart::energies() const {
    return values_.size() > 1 && std::isfinite(step()) && step() != 0;
}

double QcpRowChart::step() const {
    return (last_ - first_) / (static_cast<double>(values_.size()) - 1);
}

void QcpRowChart::setEnergyRange(double first, double last) {
    first_ = first;
    last_ = last;
}

void QcpRowChart::clear() {
    values_.clear();
    chart_->setPoints(0, {}, {});
    chart_->redraw(false);
}

void QcpRowChart::showRow(const std::vector<double>& values) {
    values_ = values;
    const bool e = energies();
    std::vector<double> x(values.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = e ? first_ + static_cast<double>(i) * step() : static_cast<double>(i);
    chart_->setAxisTitles(e ? "Binding energy [eV]" : "Point", "Intensity");
    // Falling energies run from the left, as the columns of the image do.
    plot_->xAxis->setRangeReversed(e && step() < 0);
    chart_->setPoints(0, x, values);
    chart_->restoreAutomaticRanges();
}

double QcpRowChart::xAtPixel(double px) const {
    const double x = chart_->pixelToX(px);
    return energies() ? (x - first_) / step() : x;
}

} // namespace pelisa
