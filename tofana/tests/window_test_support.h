#pragma once
// Helpers for the tests of the window layer, beside those of `test_support.h`.
#include "chart_presenter.h"
#include "recording_chart.h"

#include <vector>

namespace tofana::testing {

// Records what the window logic asks of a chart.
class RecordingChart : public desktop::RecordingChart, public Chart {
  public:
    std::vector<VerticalMarker> markers;
    void setMarkers(const std::vector<VerticalMarker>& m) override { markers = m; }
    std::vector<Segment> overlay;
    void setOverlayLines(const std::vector<Segment>& lines) override { overlay = lines; }
};

} // namespace tofana::testing
