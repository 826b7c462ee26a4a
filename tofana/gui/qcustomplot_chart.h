#pragma once
// The workbench's chart over a QCustomPlot widget: the shared chart of the desktop programs
// with the compound lines of a time axis drawn as QCustomPlot items.
#include "chart.h"

#include "qcp_chart.h"

class QCPAbstractItem;

namespace tofana {

using desktop::fromQColor;
using desktop::toQColor;

class QCustomPlotChart : public desktop::QcpChart, public Chart {
  public:
    explicit QCustomPlotChart(QCustomPlot* plot);
    void setMarkers(const std::vector<VerticalMarker>& markers) override;
    void setOverlayLines(const std::vector<Segment>& lines) override;

  private:
    std::vector<QCPAbstractItem*> markerItems_;
    std::vector<QCPAbstractItem*> overlayItems_;
};

} // namespace tofana
