#pragma once
// The chart operations the workbench's windows need, behind one small interface: implemented
// once over QCustomPlot, and by a recording fake in the tests of the window logic.
#include "tables.h"
#include "workbench.h"

#include <string>
#include <vector>

namespace tofana {

enum class LineStyle { Solid, Dash, DashDot };

// A vertical line across the plot area at an x value, with an optional label beside its top.
struct VerticalMarker {
    double x = 0;
    Colour colour = BLACK;
    LineStyle style = LineStyle::Solid;
    std::string label;
    bool bold = false;
    bool italic = false;
};

class Chart {
  public:
    virtual ~Chart() = default;
    virtual void removeAllSeries() = 0;
    // Adds a line series and returns its index (0, 1, ... in the order they were added).
    virtual int addSeries(const std::string& title, Colour colour) = 0;
    // Replaces the points of a series; x may run up or down.
    virtual void setPoints(int series, const std::vector<double>& x, const std::vector<double>& y) = 0;
    virtual void setSeriesVisible(int series, bool visible) = 0;
    virtual void setSeriesColour(int series, Colour colour) = 0;
    virtual void setLineWidth(int width) = 0;
    virtual void setAxisTitles(const std::string& bottom, const std::string& left) = 0;
    virtual void setLogarithmicLeftAxis(bool logarithmic) = 0;
    // The bottom axis maximum: automatic, or fixed at `maximum`.
    virtual void setBottomMaximum(bool automatic, double maximum) = 0;
    virtual void setLegendVisible(bool visible) = 0;
    virtual void setMarkers(const std::vector<VerticalMarker>& markers) = 0;
    // Axis values at a pixel position of the chart widget.
    virtual double pixelToX(double px) const = 0;
    virtual double pixelToY(double py) const = 0;
    // Draws the chart anew; with `rescale` the ranges follow the data unless the user zoomed.
    virtual void redraw(bool rescale) = 0;
    // Forgets the user's zoom and takes the automatic ranges again.
    virtual void restoreAutomaticRanges() = 0;
    virtual bool savePicture(const std::string& path, SaveType type) = 0;
};

} // namespace tofana
