// The one-series line chart under the section image: the operations the window needs,
// so that its logic can be tested with a recording fake instead of a drawn chart.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace pelisa {

class RowChart {
  public:
    virtual ~RowChart() = default;
    virtual QWidget* widget() = 0;
    virtual void clear() = 0;
    // Points (i, values[i]) for i = 0 .. size - 1, drawn as one red line.
    virtual void showRow(const std::vector<double>& values) = 0;
    virtual const std::vector<double>& values() const = 0;
    // The x value under a horizontal screen position of the chart, in points (0 .. size - 1).
    virtual double xAtPixel(double px) const = 0;
    // The binding energies of the first and the last point, for a chart that shows its points on
    // an energy axis.
    virtual void setEnergyRange(double /*first*/, double /*last*/) {}

    // Called with the horizontal screen position whenever the mouse moves over the chart.
    std::function<void(double px)> onMouseMove;
};

} // namespace pelisa
