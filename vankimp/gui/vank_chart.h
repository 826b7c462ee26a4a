#pragma once
// The charts of vankimp's windows: the shared line chart with a chart title above the plot, and
// the drawing of the core's series onto it.
#include "line_chart.h"
#include "qcp_chart.h"
#include "series.h"

#include <string>
#include <vector>

class QCPTextElement;

namespace vankimp {

class TitledChart : public virtual desktop::Chart {
  public:
    virtual void setTitle(const std::string& title) = 0;
};

class QcpTitledChart : public desktop::QcpChart, public TitledChart {
    Q_OBJECT
  public:
    explicit QcpTitledChart(QCustomPlot* plot);
    void setTitle(const std::string& title) override;

  private:
    QCPTextElement* title_;
};

// What a chart shows: its title, axis titles and series (each in the next free colour).
struct ChartContent {
    std::string title;
    std::string bottomTitle;
    std::string leftTitle;
    bool legendVisible = false;
    const std::vector<Series>* series = nullptr;
    double xScale = 1; // the chart's x of a series point x
};
void showChart(TitledChart& chart, const ChartContent& content);

// The colour of the n-th series of a chart (0, 1, ...), repeating after a dozen.
desktop::Colour seriesColour(std::size_t n);

} // namespace vankimp
