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
    // The x value under a horizontal screen position of the chart.
    virtual double xAtPixel(double px) const = 0;

    // Called with the horizontal screen position whenever the mouse moves over the chart.
    std::function<void(double px)> onMouseMove;
};

} // namespace pelisa
