#pragma once

#include "row_chart.h"

#include <memory>

class QCustomPlot;

namespace desktop {
class QcpChart;
}

namespace pelisa {

// RowChart drawn by the desktop programs' QCustomPlot chart: no axes, title, legend, zoom or
// pan, one red line.
class QcpRowChart : public RowChart {
  public:
    explicit QcpRowChart(QWidget* parent = nullptr);
    QWidget* widget() override;
    void clear() override;
    void showRow(const std::vector<double>& values) override;
    const std::vector<double>& values() const override { return values_; }
    double xAtPixel(double px) const override;

  private:
    QCustomPlot* plot_;
    desktop::QcpChart* chart_; // owned by plot_
    std::vector<double> values_;
};

} // namespace pelisa
