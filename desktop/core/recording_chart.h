#pragma once
// A chart that draws nothing and records what it was asked, for tests of window logic that
// draws on a `desktop::Chart`. Pixels map 1:1 onto values.
#include "line_chart.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

class RecordingChart : public virtual Chart {
  public:
    struct Series {
        std::string title;
        Colour colour = 0;
        bool visible = true;
        std::vector<double> x, y;
    };
    std::vector<Series> series;
    std::string bottomTitle, leftTitle;
    bool logarithmic = false;
    bool legendVisible = false;
    bool bottomAutomatic = true;
    double bottomMaximum = 0;
    int lineWidth = 1;
    int redraws = 0;
    int restores = 0;
    std::vector<std::pair<std::string, PictureType>> pictures; // every savePicture asked for

    void removeAllSeries() override { series.clear(); }
    int addSeries(const std::string& title, Colour colour) override {
        series.push_back(Series{title, colour, true, {}, {}});
        return static_cast<int>(series.size()) - 1;
    }
    void setPoints(int s, const std::vector<double>& x, const std::vector<double>& y) override {
        at(s).x = x;
        at(s).y = y;
    }
    void setSeriesVisible(int s, bool visible) override { at(s).visible = visible; }
    void setSeriesColour(int s, Colour colour) override { at(s).colour = colour; }
    void setLineWidth(int width) override { lineWidth = width; }
    void setAxisTitles(const std::string& bottom, const std::string& left) override {
        bottomTitle = bottom;
        leftTitle = left;
    }
    void setLogarithmicLeftAxis(bool log) override { logarithmic = log; }
    void setBottomMaximum(bool automatic, double maximum) override {
        bottomAutomatic = automatic;
        bottomMaximum = maximum;
    }
    void setLegendVisible(bool visible) override { legendVisible = visible; }
    double pixelToX(double px) const override { return px; }
    double pixelToY(double py) const override { return py; }
    void redraw(bool) override { ++redraws; }
    void restoreAutomaticRanges() override { ++restores; }
    bool savePicture(const std::string& path, PictureType type) override {
        pictures.emplace_back(path, type);
        return true;
    }

  private:
    Series& at(int s) { return series.at(static_cast<std::size_t>(s)); }
};

} // namespace desktop
