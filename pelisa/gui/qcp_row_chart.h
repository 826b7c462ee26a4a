#pragma once

#include "row_chart.h"

class QCustomPlot;

namespace pelisa {

// RowChart drawn by QCustomPlot: no axes, title or legend, one red line.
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
    std::vector<double> values_;
};

} // namespace pelisa
