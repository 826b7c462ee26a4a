#pragma once

#include "row_chart.h"

#include <memory>

class QCustomPlot;

namespace desktop {
class QcpChart;
}

namespace pelisa {

// RowChart drawn by the desktop programs' QCustomPlot chart: one red line on a binding energy
// axis in eV (high energies at the left, as on the image) against the intensity; zoomable like
// the other charts, back to the whole row at each new row.
class QcpRowChart : public RowChart {
  public:
    explicit QcpRowChart(QWidget* parent = nullptr);
    QWidget* widget() override;
    void clear() override;
    void showRow(const std::vector<double>& values) override;
    const std::vector<double>& values() const override { return values_; }
    double xAtPixel(double px) const override;
    void setEnergyRange(double first, double last) override;

  private:
    QCustomPlot* plot_;
    desktop::QcpChart* chart_; // owned by plot_
    std::vector<double> values_;
    double first_ = 0, last_ = 0;
    // Point i stands at first + i * step; without energies the axis counts points.
    bool energies() const;
    double step() const;
};

} // namespace pelisa
