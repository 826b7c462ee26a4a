#include "qcp_row_chart.h"

#include "qcp_chart.h"

#include <qcustomplot.h>

namespace pelisa {

constexpr desktop::Colour RED = 0x0000FF; // 0x00BBGGRR

QcpRowChart::QcpRowChart(QWidget* parent)
    : plot_(new QCustomPlot(parent)), chart_(new desktop::QcpChart(plot_)) {
    plot_->setObjectName("Chart1");
    chart_->setZoomAndPan(false);
    chart_->addSeries("", RED);
    plot_->xAxis->setVisible(false);
    plot_->yAxis->setVisible(false);
    plot_->axisRect()->setAutoMargins(QCP::msNone);
    plot_->axisRect()->setMargins(QMargins(2, 2, 2, 2));
    plot_->setMouseTracking(true);
    QObject::connect(plot_, &QCustomPlot::mouseMove, plot_, [this](QMouseEvent* e) {
        if (onMouseMove)
            onMouseMove(e->position().x());
    });
}

QWidget* QcpRowChart::widget() {
    return plot_;
}

void QcpRowChart::clear() {
    values_.clear();
    chart_->setPoints(0, {}, {});
    chart_->redraw(false);
}

void QcpRowChart::showRow(const std::vector<double>& values) {
    values_ = values;
    std::vector<double> x(values.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i);
    chart_->setPoints(0, x, values);
    chart_->restoreAutomaticRanges();
}

double QcpRowChart::xAtPixel(double px) const {
    return chart_->pixelToX(px);
}

} // namespace pelisa
