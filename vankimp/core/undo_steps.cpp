#include "undo_steps.h"

#include <map>

namespace vankimp {

ChartSnapshot ChartSteps::take(const MainState& s) {
    return {s.chart, s.mode, s.SavedFlag, s.ChartActive, s.BinStep, s.MaxEnergy, s.MaxDepth, s.Xcor, s.Ycor};
}

void ChartSteps::restore(MainState& s, const ChartSnapshot& c) {
    s.chart = c.chart;
    s.mode = c.mode;
    s.SavedFlag = c.SavedFlag;
    s.ChartActive = c.ChartActive;
    s.BinStep = c.BinStep;
    s.MaxEnergy = c.MaxEnergy;
    s.MaxDepth = c.MaxDepth;
    s.Xcor = c.Xcor;
    s.Ycor = c.Ycor;
}

std::size_t ChartSteps::bytes(const ChartSnapshot& c) {
    std::size_t bytes = sizeof c;
    for (const Series& series : c.chart.series)
        bytes += sizeof series + desktop::vectorBytes(series.x) + desktop::vectorBytes(series.y) +
                 series.title.capacity() + series.legend.capacity();
    return bytes;
}

std::uint64_t chartFingerprint(const MainState& s) {
    desktop::Fingerprint f;
    f.add(static_cast<int>(s.mode));
    f.add(s.chart.title);
    f.add(s.chart.bottomTitle);
    f.add(static_cast<std::uint64_t>(s.chart.series.size()));
    for (const Series& series : s.chart.series) {
        f.add(series.title);
        f.add(series.legend);
        f.add(series.x);
        f.add(series.y);
    }
    return f.value;
}

std::string stepOfCommand(const std::string& command) {
    static const std::map<std::string, std::string> steps{
        {"open", STEP_OPEN},
        {"energy-spectrum", STEP_ENERGY_SPECTRUM},
        {"depth-profile", STEP_DEPTH_PROFILE},
        {"del-spec", STEP_DELETE},
        {"chart-clear", STEP_CLEAR},
    };
    const auto it = steps.find(command);
    return it == steps.end() ? command : it->second;
}

} // namespace vankimp
