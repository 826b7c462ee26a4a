#include "qcp_row_chart.h"

#include <qcustomplot.h>

namespace pelisa {

QcpRowChart::QcpRowChart(QWidget* parent) : plot_(new QCustomPlot(parent)) {
    plot_->setObjectName("Chart1");
    plot_->addGraph();
    plot_->graph(0)->setPen(QPen(Qt::red));
    plot_->xAxis->setVisible(false);
    plot_->yAxis->setVisible(false);
    plot_->axisRect()->setAutoMargins(QCP::msNone);
    plot_->axisRect()->setMargins(QMargins(2, 2, 2, 2));
    plot_->legend->setVisible(false);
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
    plot_->graph(0)->data()->clear();
    plot_->replot();
}

void QcpRowChart::showRow(const std::vector<double>& values) {
    values_ = values;
    QVector<double> x(static_cast<int>(values.size())), y(static_cast<int>(values.size()));
    for (int i = 0; i < x.size(); ++i) {
        x[i] = i;
        y[i] = values[i];
    }
    plot_->graph(0)->setData(x, y, true);
    plot_->rescaleAxes();
    plot_->replot();
}

double QcpRowChart::xAtPixel(double px) const {
    return plot_->xAxis->pixelToCoord(px);
}

} // namespace pelisa
