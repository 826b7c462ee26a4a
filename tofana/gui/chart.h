#pragma once
// The chart operations the workbench's windows need: the shared line chart of the desktop
// programs plus the vertical compound lines of a time axis. Implemented over QCustomPlot, and
// by a recording fake in the tests of the window logic.
#include "tables.h"
#include "workbench.h"

#include "line_chart.h"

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
    int width = 1; // pixels
};

// A straight line between two points in axis values (the background under a peak).
struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour colour = BLACK;
};

class Chart : public virtual desktop::Chart {
  public:
    virtual void setMarkers(const std::vector<VerticalMarker>& markers) = 0;
    // Lines drawn over the plot until they are replaced (an empty list removes them).
    virtual void setOverlayLines(const std::vector<Segment>& lines) = 0;
};

// Saves the chart as the picture of a "Save as..." type; false for the table types.
bool saveChartAs(Chart& chart, const std::string& path, SaveType type);

} // namespace tofana
