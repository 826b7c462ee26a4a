#include "script_commands.h"

#include "number_text.h"
#include "paths.h"
#include "saving.h"
#include "settings_ranges.h"
#include "text_pieces.h"

#include <cctype>
#include <charconv>
#include <istream>
#include <numeric>
#include <ostream>

namespace vankimp {

namespace {

using desktop::ScriptCommand;
using desktop::ScriptError;
using desktop::Words;

int wholeIn(const std::string& word, IntRange r) {
    const auto v = desktop::parseWhole(word);
    if (!v || *v < r.min || *v > r.max)
        throw ScriptError(concat({"'", word, "' is not a whole number from ", std::to_string(r.min), " to ",
                                  std::to_string(r.max)}));
    return static_cast<int>(*v);
}

bool onOff(const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    throw ScriptError(concat({"'", word, "' is neither on nor off"}));
}

// A file named in a script; '\' separates folders as '/' does.
std::string fileArg(const std::string& word) {
    return desktop::withSlashes(word);
}

SaveKind kindOf(const std::string& path) {
    const auto kind = saveKindOf(path);
    if (!kind)
        throw ScriptError(concat({"the file name \"", path, "\" must end in .csv, .bmp or .svg"}));
    return *kind;
}

void requireImport(const MainState& s, const char* control) {
    if (!s.imported)
        throw ScriptError(concat({"\"", control, "\" is not available before the first import"}));
}

std::string seriesSummary(const std::vector<Series>& series) {
    std::string text;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        const double total = std::accumulate(s.y.begin(), s.y.end(), 0.0);
        text += concat({std::to_string(i + 1), "\t", s.title.empty() ? "-" : s.title, "\t",
                        std::to_string(s.x.size()), " points\t", desktop::wholeText(total), " counted\n"});
    }
    return text;
}

const Series& seriesAt(const std::vector<Series>& series, const Words& args) {
    if (series.empty())
        throw ScriptError("the chart shows no series");
    if (args.empty())
        return series.back();
    const auto n = desktop::parseWhole(args[0]);
    if (!n || *n < 1 || *n > static_cast<std::int64_t>(series.size()))
        throw ScriptError(
            concat({"there is no series ", args[0], " (1 to ", std::to_string(series.size()), ")"}));
    return series[static_cast<std::size_t>(*n - 1)];
}

std::string pointsText(const Series& s) {
    std::string text;
    for (std::size_t i = 0; i < s.x.size(); ++i)
        text += concat({desktop::wholeText(s.x[i]), "\t", desktop::wholeText(s.y[i]), "\n"});
    return text;
}

// The shortest decimal text that reads back as `v`.
std::string shortestText(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

const char* enabledText(bool enabled) {
    return enabled ? "enabled" : "disabled";
}

// A command of one fixed word count.
ScriptCommand fixed(std::string usage, std::size_t count, std::function<void(const Words&)> run) {
    return ScriptCommand{std::move(usage), count, count, [run = std::move(run)](const Words& args) {
                             run(args);
                             return true;
                         }};
}

} // namespace

VankimpScript::VankimpScript(Session& session, ScriptPictures pictures, std::ostream& out, std::ostream& err)
    : session_(session), pictures_(std::move(pictures)), engine_(out, err) {
    addMainCommands();
    addSettingCommands();
    addAngleCommands();
    addMapCommands();
    addPrintCommands();
    addPictureCommands();
    addUndoCommands();
}

int VankimpScript::run(std::istream& in, const std::string& fileName) {
    undo_.start(session_.main); // the chart at start is where Undo ends
    return engine_.run(in, fileName);
}

void VankimpScript::report(const Outcome& out) {
    for (const std::string& m : out.messages)
        engine_.err() << m << '\n';
    if (out.error)
        throw ScriptError(*out.error);
}

AngleWindowState& VankimpScript::angleWindow() {
    if (angleWindows_.empty())
        throw ScriptError("no angle window is open (command angle-spectra)");
    return angleWindows_[currentAngle_];
}

HistogramWindowState& VankimpScript::mapWindow() {
    if (mapWindows_.empty())
        throw ScriptError("no histogram window is open (command histogram)");
    return mapWindows_[currentMap_];
}

// The menu File, the main window's buttons and the run-time options.
void VankimpScript::addMainCommands() {
    MainState& m = session_.main;
    engine_.add("open", ScriptCommand{"open FILE...", 1, desktop::ANY_COUNT, [this, &m](const Words& args) {
                                          Words paths;
                                          for (const std::string& a : args)
                                              paths.push_back(desktop::withSlashes(a));
                                          report(importFiles(m, paths));
                                          return true;
                                      }});
    engine_.add("save-as", fixed("save-as FILE.csv|FILE.bmp|FILE.svg", 1, [this, &m](const Words& a) {
                    const ChartPicture picture = [this, &m](const std::string& path,
                                                            desktop::PictureType type) {
                        return pictures_.mainChart && pictures_.mainChart(m, path, type);
                    };
                    report(saveMainChart(m, fileArg(a[0]), kindOf(a[0]), picture));
                }));
    engine_.add("energy-spectrum",
                fixed("energy-spectrum", 0, [this, &m](const Words&) { report(energySpectrumCommand(m)); }));
    engine_.add("chart-clear", fixed("chart-clear", 0, [&m](const Words&) { chartClear(m); }));
    engine_.add("del-spec", fixed("del-spec", 0, [&m](const Words&) { deleteLastSpectrum(m); }));
    engine_.add("depth-profile", fixed("depth-profile", 0, [this, &m](const Words&) {
                    requireImport(m, "Depth profile");
                    report(depthProfileCommand(m));
                }));
    engine_.add("angle-spectra", fixed("angle-spectra", 0, [this](const Words&) {
                    angleWindows_.emplace_back();
                    currentAngle_ = angleWindows_.size() - 1;
                }));
    engine_.add("histogram", fixed("histogram", 0, [this, &m](const Words&) {
                    requireImport(m, "Histogram");
                    mapWindows_.emplace_back();
                    currentMap_ = mapWindows_.size() - 1;
                }));
    // "Exit" or closing the window: with an unsaved chart the question is shown and the command
    // carries its answer, OK (close without saving) or Cancel. Closing ends the script.
    engine_.add("exit", ScriptCommand{"exit ok|cancel", 1, 1, [this, &m](const Words& a) {
                                          if (a[0] != "ok" && a[0] != "cancel")
                                              return false;
                                          if (closeNeedsQuestion(m)) {
                                              engine_.err() << CLOSE_QUESTION << '\n';
                                              if (a[0] == "cancel")
                                                  return true;
                                          }
                                          engine_.stop();
                                          return true;
                                      }});
    engine_.add("multi-file",
                fixed("multi-file on|off", 1, [&m](const Words& a) { m.options.multiFile = onOff(a[0]); }));
    engine_.add("quiet-cone",
                fixed("quiet-cone on|off", 1, [&m](const Words& a) { m.options.quietCone = onOff(a[0]); }));
}

// The settings of the main window.
void VankimpScript::addSettingCommands() {
    SpectrumSettings& st = session_.main.settings;
    MainState& m = session_.main;
    struct Single {
        const char* name;
        IntRange range;
        int SpectrumSettings::*member;
    };
    const Single singles[] = {{"energy-step", ENERGY_STEP_RANGE, &SpectrumSettings::EnergyStep},
                              {"thickness", THICKNESS_RANGE, &SpectrumSettings::Thickness},
                              {"cone-delta", DETEKCE_RANGE, &SpectrumSettings::Detekce},
                              {"cone-alpha", ANGLE_RANGE, &SpectrumSettings::CosX},
                              {"cone-beta", ANGLE_RANGE, &SpectrumSettings::CosY},
                              {"cone-zeta", ZETA_RANGE, &SpectrumSettings::Theta},
                              {"cone-iota", ANGLE_RANGE, &SpectrumSettings::Fi},
                              {"cone-eta", ANGLE_RANGE, &SpectrumSettings::Seta},
                              {"cone-theta", ANGLE_RANGE, &SpectrumSettings::Szeta},
                              {"cone-psi", ANGLE_RANGE, &SpectrumSettings::Spsi}};
    for (const Single& s : singles)
        engine_.add(s.name, fixed(concat({s.name, " N"}), 1, [&st, &m, s](const Words& a) {
                        st.*s.member = wholeIn(a[0], s.range);
                        updateCosZ(m);
                    }));
    struct Pair {
        const char* name;
        int SpectrumSettings::*min;
        int SpectrumSettings::*max;
    };
    const Pair pairs[] = {{"alpha", &SpectrumSettings::MinCosX, &SpectrumSettings::MaxCosX},
                          {"beta", &SpectrumSettings::MinCosY, &SpectrumSettings::MaxCosY},
                          {"gamma", &SpectrumSettings::MinCosZ, &SpectrumSettings::MaxCosZ}};
    for (const Pair& p : pairs)
        engine_.add(p.name, fixed(concat({p.name, " MIN MAX"}), 2, [&st, p](const Words& a) {
                        st.*p.min = wholeIn(a[0], ANGLE_RANGE);
                        st.*p.max = wholeIn(a[1], ANGLE_RANGE);
                    }));
    engine_.add("max-energy",
                fixed("max-energy TEXT", 1, [&st](const Words& a) { st.MaxEnergyText = a[0]; }));
    engine_.add("layer-thickness", fixed("layer-thickness on|off", 1,
                                         [&st](const Words& a) { st.thicknessFilter = onOff(a[0]); }));
    engine_.add("directional-cosines", fixed("directional-cosines", 0, [&st](const Words&) {
                    st.mode = FilterMode::DirectionalCosines;
                }));
    engine_.add("cone", fixed("cone", 0, [&st](const Words&) { st.mode = FilterMode::Cone; }));
    engine_.add("cone-by",
                ScriptCommand{"cone-by alpha-beta|zeta-iota|rotation", 1, 1, [&st, &m](const Words& a) {
                                  if (a[0] == "alpha-beta")
                                      st.coneInput = ConeInput::AlphaBeta;
                                  else if (a[0] == "zeta-iota")
                                      st.coneInput = ConeInput::ZetaIota;
                                  else if (a[0] == "rotation")
                                      st.coneInput = ConeInput::Rotation;
                                  else
                                      return false;
                                  updateCosZ(m);
                                  return true;
                              }});
}

// The angle window ("Angle spectrum").
void VankimpScript::addAngleCommands() {
    const ParticleTable& table = session_.main.table;
    engine_.add(
        "angle-window", fixed("angle-window N", 1, [this](const Words& a) {
            angleWindow();
            currentAngle_ =
                static_cast<std::size_t>(wholeIn(a[0], {1, static_cast<int>(angleWindows_.size()), 1})) - 1;
        }));
    engine_.add("angle-all-spectra", fixed("angle-all-spectra", 0, [this, &table](const Words&) {
                    report(angleSpectraCommand(table, angleWindow()));
                }));
    engine_.add("angle-filtering", fixed("angle-filtering", 0, [this, &table](const Words&) {
                    report(filteringCommand(table, angleWindow()));
                }));
    engine_.add("angle-delta", fixed("angle-delta N", 1, [this](const Words& a) {
                    angleWindow().settings.Sint = wholeIn(a[0], SINT_RANGE);
                }));
    engine_.add("angle-iota", fixed("angle-iota N", 1, [this](const Words& a) {
                    angleWindow().settings.Siota = wholeIn(a[0], SIOTA_RANGE);
                }));
    engine_.add("angle-filtered", ScriptCommand{"angle-filtered alpha|kappa", 1, 1, [this](const Words& a) {
                                                    AngleWindowSettings& s = angleWindow().settings;
                                                    if (a[0] == "alpha")
                                                        s.angle = FilteredAngle::Alpha;
                                                    else if (a[0] == "kappa")
                                                        s.angle = FilteredAngle::Kappa;
                                                    else
                                                        return false;
                                                    return true;
                                                }});
    engine_.add("angle-coplanar-xy", fixed("angle-coplanar-xy on|off", 1, [this](const Words& a) {
                    angleWindow().settings.ChCop = onOff(a[0]);
                }));
    engine_.add("angle-clear-graph",
                fixed("angle-clear-graph", 0, [this](const Words&) { clearGraph(angleWindow()); }));
    engine_.add("angle-save-as", fixed("angle-save-as FILE.csv|FILE.bmp|FILE.svg", 1, [this](const Words& a) {
                    const AngleWindowState& w = angleWindow();
                    const ChartPicture picture = [this, &w](const std::string& path,
                                                            desktop::PictureType type) {
                        return pictures_.angleChart && pictures_.angleChart(w, path, type);
                    };
                    report(saveAngleChart(w, fileArg(a[0]), kindOf(a[0]), picture));
                }));
}

// The histogram window ("Histogram").
void VankimpScript::addMapCommands() {
    engine_.add(
        "map-window", fixed("map-window N", 1, [this](const Words& a) {
            mapWindow();
            currentMap_ =
                static_cast<std::size_t>(wholeIn(a[0], {1, static_cast<int>(mapWindows_.size()), 1})) - 1;
        }));
    engine_.add("map-size", fixed("map-size N", 1,
                                  [this](const Words& a) { mapWindow().SSize = wholeIn(a[0], SIZE_RANGE); }));
    engine_.add("map-darkness", fixed("map-darkness N", 1, [this](const Words& a) {
                    mapWindow().Contrast = wholeIn(a[0], CONTRAST_RANGE);
                }));
    engine_.add("map-ok", fixed("map-ok", 0, [this](const Words&) {
                    histogramOk(session_.main.table, *session_.grid, mapWindow());
                }));
    engine_.add("map-save-picture", fixed("map-save-picture FILE.bmp", 1, [this](const Words& a) {
                    const HistogramWindowState& w = mapWindow();
                    if (!w.savesEnabled)
                        throw ScriptError(
                            "\"Save as picture...\" is not available before \"OK\" (command map-ok)");
                    if (!pictures_.map || !pictures_.map(w.map, fileArg(a[0])))
                        throw ScriptError(concat({"Cannot write \"", a[0], "\"."}));
                }));
    engine_.add("map-save-csv", fixed("map-save-csv FILE", 1, [this](const Words& a) {
                    if (!mapWindow().savesEnabled)
                        throw ScriptError(
                            "\"Save as CSV...\" is not available before \"OK\" (command map-ok)");
                    report(saveMapTable(*session_.grid, fileArg(a[0])));
                }));
    // The view with axes and grey-scale bar: PNG or PDF by the extension, 800 x 600 pixels
    // unless a size is given. Like the CSV it draws the cells of the latest "OK".
    engine_.add("map-save-view",
                ScriptCommand{
                    "map-save-view FILE.png|FILE.pdf [WIDTH HEIGHT]", 1, 3, [this](const Words& a) {
                        if (a.size() == 2)
                            return false;
                        const HistogramWindowState& w = mapWindow();
                        if (!w.savesEnabled)
                            throw ScriptError(
                                "\"Save view\" is not available before \"OK\" (command map-ok)");
                        const std::string path = fileArg(a[0]);
                        std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
                        for (char& c : extension)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        if (extension != ".png" && extension != ".pdf")
                            throw ScriptError(concat({"\"", a[0], "\" is not a .png or .pdf file name"}));
                        const int width = a.size() == 3 ? wholeIn(a[1], {16, 10000, 1}) : 800;
                        const int height = a.size() == 3 ? wholeIn(a[2], {16, 10000, 1}) : 600;
                        if (!pictures_.mapView || !pictures_.mapView(*session_.grid, w, path, width, height))
                            throw ScriptError(concat({"Cannot write \"", a[0], "\"."}));
                        return true;
                    }});
}

void VankimpScript::addPrintCommands() {
    const char* usage =
        "print particles|average-energy|caption|cone-gamma|saved|chart|points [N]|angle-chart|"
        "angle-points [N]|map-maximum|map-cell ROW COLUMN|undo";
    engine_.add("print", ScriptCommand{usage, 1, 3, [this](const Words& a) {
                                           const MainState& m = session_.main;
                                           std::ostream& out = engine_.out();
                                           const std::string& what = a[0];
                                           const Words rest(a.begin() + 1, a.end());
                                           if (what == "particles" && rest.empty())
                                               out << m.table.ParticleCount() << '\n';
                                           else if (what == "average-energy" && rest.empty())
                                               out << m.averageEnergy << '\n';
                                           else if (what == "caption" && rest.empty())
                                               out << m.caption << '\n';
                                           else if (what == "cone-gamma" && rest.empty())
                                               out << m.CosZ << '\n';
                                           else if (what == "saved" && rest.empty())
                                               out << (m.SavedFlag ? "yes" : "no") << '\n';
                                           else if (what == "undo" && rest.empty())
                                               desktop::printUndoSteps(out, undo_.history().undoNames(),
                                                                       undo_.history().redoNames());
                                           else if (what == "chart" && rest.empty())
                                               out << m.chart.title << '\n'
                                                   << m.chart.bottomTitle << '\n'
                                                   << seriesSummary(m.chart.series);
                                           else if (what == "points" && rest.size() <= 1)
                                               out << pointsText(seriesAt(m.chart.series, rest));
                                           else if (what == "angle-chart" && rest.empty())
                                               out << seriesSummary(angleWindow().series);
                                           else if (what == "angle-points" && rest.size() <= 1)
                                               out << pointsText(seriesAt(angleWindow().series, rest));
                                           else if (what == "map-maximum" && rest.empty())
                                               out << maximumText(mapWindow().maximum) << '\n';
                                           else if (what == "map-cell" && rest.size() == 2) {
                                               const int s = session_.grid->MapScale();
                                               const int row = wholeIn(rest[0], {0, 360 * s, 1});
                                               const int column = wholeIn(rest[1], {0, 90 * s, 1});
                                               out << session_.grid->cell(row, column) << '\n';
                                           } else
                                               return printSettings(what, rest);
                                           return true;
                                       }});
}

bool VankimpScript::printSettings(const std::string& what, const Words& rest) {
    const MainState& m = session_.main;
    std::ostream& out = engine_.out();
    if (!rest.empty())
        return false;
    if (what == "step")
        out << m.BinStep << '\n';
    else if (what == "max-energy")
        out << m.MaxEnergy << '\n';
    else if (what == "max-depth")
        out << shortestText(m.MaxDepth) << '\n';
    else if (what == "buttons")
        out << "Histogram: " << enabledText(m.imported) << "\nDepth profile: " << enabledText(m.imported)
            << '\n';
    else if (what == "map-size" || what == "map-darkness") {
        // Those the map shown was drawn with, or before its first "OK" those the next one uses.
        const HistogramWindowState& w = mapWindow();
        const bool size = what == "map-size";
        out << (w.savesEnabled ? (size ? w.drawnSize : w.drawnContrast) : (size ? w.SSize : w.Contrast))
            << '\n';
    } else
        return false;
    return true;
}

} // namespace vankimp
