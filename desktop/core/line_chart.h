#pragma once
// The line-chart operations the desktop programs' windows need, behind one small interface
// without Qt: implemented once over QCustomPlot (`desktop::QcpChart`, desktop/gui/qcp_chart.h)
// and by a recording fake (`desktop::RecordingChart`, recording_chart.h) in tests of window
// logic. A program with more needs (vertical markers, ...) extends it with its own interface
// that derives virtually from this one.
//
// Series are numbered 0, 1, ... in the order they were added; colours are 0x00BBGGRR values.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// A colour as 0x00BBGGRR: red in the lowest byte.
using Colour = std::uint32_t;

// Bitmap is a 24-bit BMP; Png and Pdf are the pictures of the "Save picture..." item.
enum class PictureType { Bitmap, Svg, Png, Pdf };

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
    // The pen width of every series, in pixels.
    virtual void setLineWidth(int width) = 0;
    virtual void setAxisTitles(const std::string& bottom, const std::string& left) = 0;
    virtual void setLogarithmicLeftAxis(bool logarithmic) = 0;
    // The bottom axis maximum: automatic, or fixed at `maximum`.
    virtual void setBottomMaximum(bool automatic, double maximum) = 0;
    virtual void setLegendVisible(bool visible) = 0;
    // Axis values at a pixel position of the chart widget (mouse read-outs).
    virtual double pixelToX(double px) const = 0;
    virtual double pixelToY(double py) const = 0;
    // Draws the chart anew; with `rescale` the ranges follow the data unless the user zoomed.
    virtual void redraw(bool rescale) = 0;
    // Forgets the user's zoom and takes the automatic ranges again ("Automatic ranges").
    virtual void restoreAutomaticRanges() = 0;
    // Saves the chart as drawn at its size on screen; false when the file cannot be written.
    virtual bool savePicture(const std::string& path, PictureType type) = 0;
};

} // namespace desktop
