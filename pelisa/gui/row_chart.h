// The line chart under the section image: the operations the window needs, so that its logic
// can be tested with a recording fake instead of a drawn chart.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace desktop {
class ColourMapView;
}

namespace pelisa {

// One row of the section as the chart draws it.
struct ChartRowData {
    std::string name; // what the legend calls it
    std::vector<double> values;
};

class RowChart {
  public:
    virtual ~RowChart() = default;
    virtual QWidget* widget() = 0;
    // Removes the rows and shows the whole of the next ones (a newly opened series).
    virtual void clear() = 0;
    // Points (i, values[i]) for i = 0 .. size - 1, drawn as one red line.
    virtual void showRow(const std::vector<double>& values) = 0;
    // Several rows overlaid, the last one drawn red, under `title`; a chart that shows one row
    // at a time shows the last.
    virtual void showRows(const std::vector<ChartRowData>& rows, const std::string& /*title*/) {
        if (rows.empty())
            clear();
        else
            showRow(rows.back().values);
    }
    // The values of the last row shown.
    virtual const std::vector<double>& values() const = 0;
    // The x value under a horizontal screen position of the chart, in points (0 .. size - 1).
    virtual double xAtPixel(double px) const = 0;
    // The binding energies of the first and the last point, for a chart that shows its points on
    // an energy axis.
    virtual void setEnergyRange(double /*first*/, double /*last*/) {}
    // The section image above the chart, whose energy axis the chart's lines up with.
    virtual void lineUpWith(desktop::ColourMapView* /*image*/) {}
    // The file and folder the proposed picture names come from.
    virtual void setPictureName(const std::string& /*dataName*/, const std::string& /*folder*/) {}
    // A command of the window offered in the chart's context menu too.
    virtual void addContextAction(QAction* /*action*/) {}

    // Called with the horizontal screen position whenever the mouse moves over the chart.
    std::function<void(double px)> onMouseMove;
};

} // namespace pelisa
