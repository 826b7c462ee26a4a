#include "main_state.h"

#include "csv_tables.h"
#include "paths.h"
#include "rounding.h"
#include "text_pieces.h"

#include <cmath>

namespace vankimp {

namespace {

std::string truncatedText(double v) {
    if (!std::isfinite(v))
        return "0";
    const double t = std::trunc(v);
    if (std::fabs(t) > 9.2e18)
        return "0";
    return std::to_string(static_cast<std::int64_t>(t));
}

} // namespace

Outcome importFiles(MainState& s, const std::vector<std::string>& paths, const ImportProgress& progress) {
    Outcome out;
    if (paths.size() > 1 && !s.options.multiFile)
        return Outcome::failure("Open one file at a time, or turn the multi-file mode on.");
    ImportOptions options;
    options.multiFile = s.options.multiFile;
    for (const std::string& path : paths) {
        ImportResult r = importParticleFile(path, options, progress);
        out.messages.insert(out.messages.end(), r.messages.begin(), r.messages.end());
        if (!r.ok) {
            out.error = r.error;
            return out;
        }
        s.table = std::move(r.table);
        s.tableFile = path;
        s.imported = true;
        s.caption = concat({"VANKImp - ", std::to_string(s.table.ParticleCount()), " particles"});
        s.averageEnergy = averageEnergyText(r);
        Outcome spectrum = energySpectrumCommand(s);
        out.messages.insert(out.messages.end(), spectrum.messages.begin(), spectrum.messages.end());
        if (!spectrum.ok()) {
            out.error = spectrum.error;
            return out;
        }
    }
    return out;
}

Outcome energySpectrumCommand(MainState& s) {
    s.chart.legendVisible = false;
    s.chart.title = "Energy spectrum";
    if (s.mode != ChartMode::EnergyMode)
        chartClear(s);
    s.chart.bottomTitle = "Energy [eV]";
    s.SavedFlag = false;
    SpectrumRun run;
    Outcome out = energySpectrum(s.table, s.settings, s.options.quietCone, run);
    if (!out.ok())
        return out;
    s.BinStep = run.BinStep;
    s.MaxEnergy = run.MaxEnergy;
    s.CosZ = run.CosZ;
    run.series.legend = filterName(s.settings);
    run.series.source = s.tableFile;
    s.chart.series.push_back(std::move(run.series));
    s.ChartActive = true;
    s.mode = ChartMode::EnergyMode;
    return out;
}

void chartClear(MainState& s) {
    s.chart.series.clear();
    s.Xcor = std::string("X");
    s.Ycor = std::string("Y");
    s.ChartActive = false;
    s.SavedFlag = true;
}

std::string clearQuestion(const MainState& s) {
    const std::size_t n = s.chart.series.size();
    std::string what;
    if (s.mode == ChartMode::DepthMode)
        what = n == 1 ? "Its depth profile is" : "Its " + std::to_string(n) + " depth profiles are";
    else
        what = n == 1 ? "Its energy spectrum is" : "Its " + std::to_string(n) + " energy spectra are";
    return "Clear the chart? " + what + " not saved yet.";
}

void deleteLastSpectrum(MainState& s) {
    if (s.chart.series.empty()) {
        s.ChartActive = false;
        s.SavedFlag = true;
        return;
    }
    s.chart.series.pop_back();
    s.SavedFlag = false;
    if (s.chart.series.empty())
        s.ChartActive = false;
}

Outcome depthProfileCommand(MainState& s) {
    s.chart.legendVisible = false;
    s.chart.title = "Depth profile";
    s.MaxDepth = 0;
    s.SavedFlag = false;
    s.chart.series.clear();
    DepthProfile profile;
    Outcome out = depthProfile(s.table, s.settings.EnergyStep, profile);
    if (!out.ok())
        return out;
    s.BinStep = s.settings.EnergyStep;
    s.MaxDepth = profile.MaxDepth;
    s.chart.series.push_back(std::move(profile.series));
    s.chart.bottomTitle = "Depth [0.01 A]";
    s.ChartActive = true;
    s.mode = ChartMode::DepthMode;
    return out;
}

std::vector<std::string> mainCsvLines(const MainState& s) {
    // An energy table leaves out the spectrum's last point, at (MaxEnergy div step) * step.
    const std::int64_t lines = s.mode == ChartMode::DepthMode ? depthPointCount(s.MaxDepth, s.BinStep)
                                                              : divTrunc(s.MaxEnergy, s.BinStep);
    return spectrumCsvLines(s.chart.series, lines, s.BinStep);
}

void updateCosZ(MainState& s) {
    s.CosZ = coneDirection(s.settings).CosZ;
}

void mouseReadout(MainState& s, double x, double y) {
    if (!s.ChartActive)
        return;
    s.Xcor = truncatedText(x);
    s.Ycor = truncatedText(y);
}

} // namespace vankimp
