// The script commands of the depth-profile windows, the "Smooth/SUM" dialog and the LEIS map.
#include "script.h"
#include "script_helpers.h"

#include "number_text.h"
#include "paths.h"

#include <algorithm>
#include <ostream>

using namespace desktop;

namespace tofana {

namespace {

std::optional<SaveType> typeOf(const Words& a) {
    return a.size() == 2 ? saveTypeOfWord(a[1]) : a.size() == 1 ? saveTypeOfName(a[0]) : std::nullopt;
}

// ".png" or ".pdf" for a file name ending so in any case, empty otherwise.
std::string pictureExtension(const std::string& name) {
    std::string e = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : e)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return e == ".png" || e == ".pdf" ? e : std::string();
}

std::optional<int> wholeIn(const std::string& word, int low, int high) {
    const auto v = parseWhole(word);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

Outcome ScriptRunner::withDepthWindow(const std::function<Outcome(DepthWindow&)>& action) {
    if (depthWindows_.empty())
        return failure("no \"Depth profile\" window is open (command depth-spectrum)");
    return action(depthWindows_[currentDepth_]);
}

Outcome ScriptRunner::withSmoothDialog(const std::function<Outcome(SmoothDialog&)>& action) {
    if (!smoothDialog_)
        return failure("the \"Smooth/SUM\" dialog is not open (command smooth-sum)");
    return action(*smoothDialog_);
}

Outcome ScriptRunner::withMapWindow(const std::function<Outcome(MapWindow&)>& action) {
    if (!mapWindow_)
        return failure("no \"LEIS map\" window is open (command leis-map)");
    return action(*mapWindow_);
}

// ---- depth profiles --------------------------------------------------------------------------

void ScriptRunner::addDepthCommands() {
    auto item = [this](const std::string& name, std::function<Outcome(DepthWindow&)> action) {
        addCommand(name, name, [this, action](const Words& a) -> std::optional<Outcome> {
            if (!a.empty())
                return std::nullopt;
            return withDepthWindow(action);
        });
    };
    addCommand("depth-spectrum", "depth-spectrum", [this](const Words& a) -> std::optional<Outcome> {
        if (!a.empty())
            return std::nullopt;
        if (!wb_.controls.depthSpectrumEnabled)
            return notAvailable("Depth Spectrum");
        const int before = wb_.main.depthWindowCount;
        DepthWindow window;
        Outcome out = openDepthWindow(wb_, window);
        if (wb_.main.depthWindowCount > before) {
            depthWindows_.push_back(std::move(window));
            depthUndo_.emplace_back().start(wb_, depthWindows_.back());
            currentDepth_ = depthWindows_.size() - 1;
        }
        return out;
    });
    addCommand("depth-window",
               "depth-window N (an open depth-profile window, counted from 1 in the order opened)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto number = a.size() == 1 ? parseWhole(a[0]) : std::nullopt;
                   if (!number)
                       return std::nullopt;
                   return withDepthWindow([&](DepthWindow&) {
                       const auto open = static_cast<std::int64_t>(depthWindows_.size());
                       if (*number < 1 || *number > open)
                           return failure("there is no depth-profile window " + a[0] + " (1 to " +
                                          std::to_string(open) + " are open)");
                       currentDepth_ = static_cast<std::size_t>(*number - 1);
                       return done();
                   });
               });
    item("add-depth-profile", [this](DepthWindow& w) { return addDepthProfile(wb_, w, false); });
    item("add-corrected-depth-profile", [this](DepthWindow& w) { return addDepthProfile(wb_, w, true); });
    item("depth-normalize", [](DepthWindow& w) {
        normalizeProfiles(w);
        return done();
    });
    item("arithmetical-average", [this](DepthWindow& w) {
        averageProfiles(wb_, w);
        return done();
    });
    item("clear-graph", [](DepthWindow& w) {
        clearProfiles(w);
        return done();
    });
    item("noise-correction", [this](DepthWindow& w) { return noiseCorrection(wb_, w); });
    if (!wb_.options.currentFromFileName) // that window has no "Show Noise"
        item("show-noise", [](DepthWindow& w) {
            showNoise(w);
            return done();
        });
    addCommand("show-legend", "show-legend on|off", [this](const Words& a) -> std::optional<Outcome> {
        const auto state = a.size() == 1 ? onOff(a[0]) : std::nullopt;
        if (!state)
            return std::nullopt;
        return withDepthWindow([&](DepthWindow& w) {
            w.legendVisible = *state;
            return done();
        });
    });
    addCommand("depth-save-as",
               "depth-save-as FILE [bmp|dat|csv|svg] (the type follows the extension when it is not given)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto type = typeOf(a);
                   if (!type)
                       return std::nullopt;
                   return withDepthWindow([&](DepthWindow& w) {
                       PictureWriter writer;
                       if (writeDepthPicture_)
                           writer = [&](const std::string& path, SaveType t) {
                               return writeDepthPicture_(w, path, t);
                           };
                       return saveDepthProfiles(wb_, w, a[0], *type, writer);
                   });
               });
    // The windows after the closed one move up a number; the depth commands go back to the
    // window opened last.
    item("depth-close", [this](DepthWindow&) {
        depthWindows_.erase(depthWindows_.begin() + static_cast<std::ptrdiff_t>(currentDepth_));
        depthUndo_.erase(depthUndo_.begin() + static_cast<std::ptrdiff_t>(currentDepth_));
        currentDepth_ = depthWindows_.empty() ? 0 : depthWindows_.size() - 1;
        closeDepthWindow(wb_);
        return done();
    });
}

// ---- smoothing and summing -------------------------------------------------------------------

void ScriptRunner::addSmoothCommands() {
    auto button = [this](const std::string& name, std::function<Outcome(SmoothDialog&)> action) {
        addCommand(name, name, [this, action](const Words& a) -> std::optional<Outcome> {
            if (!a.empty())
                return std::nullopt;
            return withSmoothDialog(action);
        });
    };
    addCommand("smooth-sum", "smooth-sum", [this](const Words& a) -> std::optional<Outcome> {
        if (!a.empty())
            return std::nullopt;
        if (!wb_.controls.smoothEnabled)
            return notAvailable("Smooth / SUM...");
        smoothDialog_.emplace();
        openSmoothDialog(wb_, *smoothDialog_);
        return done();
    });
    for (const bool smooth : {true, false}) {
        const std::string name = smooth ? "smooth" : "sum-groups";
        addCommand(name, name + " on|off", [this, smooth](const Words& a) -> std::optional<Outcome> {
            const auto state = a.size() == 1 ? onOff(a[0]) : std::nullopt;
            if (!state)
                return std::nullopt;
            return withSmoothDialog([&](SmoothDialog& d) {
                smooth ? tickSmooth(d, *state) : tickSum(wb_, d, *state);
                return done();
            });
        });
    }
    addCommand("window-size", "window-size 5|7|...|25", [this](const Words& a) -> std::optional<Outcome> {
        const auto length = a.size() == 1 ? wholeIn(a[0], 5, 25) : std::nullopt;
        if (!length || *length % 2 == 0)
            return std::nullopt;
        return withSmoothDialog([&](SmoothDialog& d) {
            return setSmoothPosition(d, (*length - 5) / 2) ? done() : notAvailable("Window size:");
        });
    });
    addCommand("sum-every", "sum-every N", [this](const Words& a) -> std::optional<Outcome> {
        const auto size = a.size() == 1 ? parseWhole(a[0]) : std::nullopt;
        if (!size)
            return std::nullopt;
        return withSmoothDialog([&](SmoothDialog& d) {
            if (!d.TrackBar2Enabled)
                return notAvailable(d.Label3);
            if (*size < SUM_GROUP_MIN || *size > d.TrackBar2Max)
                return failure("the group size must lie between " + std::to_string(SUM_GROUP_MIN) + " and " +
                               std::to_string(d.TrackBar2Max));
            setSumPosition(d, static_cast<int>(*size));
            return done();
        });
    });
    button("try", [this](SmoothDialog& d) { return trySmooth(wb_, d); });
    button("smooth-ok", [this](SmoothDialog& d) {
        Outcome out = acceptSmooth(wb_, d);
        smoothDialog_.reset();
        return out;
    });
    button("smooth-cancel", [this](SmoothDialog& d) {
        cancelSmooth(wb_, d);
        smoothDialog_.reset();
        return done();
    });
}

// ---- the LEIS map ----------------------------------------------------------------------------

void ScriptRunner::addMapCommands() {
    addCommand("leis-map", "leis-map", [this](const Words& a) -> std::optional<Outcome> {
        if (!a.empty())
            return std::nullopt;
        if (!wb_.controls.leisMapEnabled)
            return notAvailable("LEIS map");
        mapWindow_.emplace();
        return openMapWindow(wb_, *mapWindow_);
    });
    addCommand("with-sputter-coefficients", "with-sputter-coefficients on|off",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto state = a.size() == 1 ? onOff(a[0]) : std::nullopt;
                   if (!state)
                       return std::nullopt;
                   return withMapWindow([&](MapWindow& w) {
                       // The sputter controls are hidden on an energy map.
                       return w.energyMode ? notAvailable("With sputter coeficients")
                                           : setSputterMap(wb_, w, *state);
                   });
               });
    addCommand("sputter-width", "sputter-width 1..10", [this](const Words& a) -> std::optional<Outcome> {
        const auto width = a.size() == 1 ? wholeIn(a[0], 1, 10) : std::nullopt;
        if (!width)
            return std::nullopt;
        return withMapWindow([&](MapWindow& w) {
            if (w.energyMode)
                return notAvailable("Width:");
            w.SWidth = *width;
            return done();
        });
    });
    addCommand("map-scroll", "map-scroll ROW", [this](const Words& a) -> std::optional<Outcome> {
        const auto row = a.size() == 1 ? parseWhole(a[0]) : std::nullopt;
        if (!row || *row < 0)
            return std::nullopt;
        return withMapWindow([&](MapWindow& w) {
            const int last = std::max(0, wb_.tables.map.mapImage.height - 1);
            if (*row > last)
                return failure("the map has rows 0 to " + std::to_string(last));
            w.scrollPosition = static_cast<int>(*row);
            return done();
        });
    });
    addCommand("map-mouse", "map-mouse X Y (a position in the visible part of the map)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto x = a.size() == 2 ? parseWhole(a[0]) : std::nullopt;
                   const auto y = a.size() == 2 ? parseWhole(a[1]) : std::nullopt;
                   if (!x || !y || *x < 0 || *y < 0)
                       return std::nullopt;
                   return withMapWindow([&](MapWindow& w) {
                       mapMouseMove(w, static_cast<int>(*x), static_cast<int>(*y));
                       return done();
                   });
               });
    addCommand("map-save-bitmap", "map-save-bitmap FILE", [this](const Words& a) -> std::optional<Outcome> {
        if (a.size() != 1)
            return std::nullopt;
        return withMapWindow([&](MapWindow&) { return saveMapBitmap(wb_, a[0]); });
    });
    addCommand("map-save-csv", "map-save-csv", [this](const Words& a) -> std::optional<Outcome> {
        if (!a.empty())
            return std::nullopt;
        return withMapWindow([&](MapWindow& w) {
            std::string written;
            Outcome out = saveMapCsv(wb_, w, &written);
            if (!out.failed)
                out_ << fileNameOf(written) << '\n';
            return out;
        });
    });
    // The view with axes and grey-scale bar as a picture: PNG or PDF by the file's extension,
    // 800 x 600 pixels unless a size is given.
    addCommand("map-save-view", "map-save-view FILE.png|FILE.pdf [WIDTH HEIGHT]",
               [this](const Words& a) -> std::optional<Outcome> {
                   if (a.size() != 1 && a.size() != 3)
                       return std::nullopt;
                   const auto width = a.size() == 3 ? wholeIn(a[1], 16, 10000) : std::optional<int>(800);
                   const auto height = a.size() == 3 ? wholeIn(a[2], 16, 10000) : std::optional<int>(600);
                   if (!width || !height || pictureExtension(a[0]).empty())
                       return std::nullopt;
                   return withMapWindow([&](MapWindow& w) {
                       if (!writeMapView_)
                           return failure("pictures of the map view are not available here");
                       return writeMapView_(w, a[0], *width, *height);
                   });
               });
}

// ---- read-outs -------------------------------------------------------------------------------

std::optional<Outcome> ScriptRunner::printWindowState(const Words& a) {
    const std::string what = a.empty() ? std::string() : a[0];
    if (what == "depth-profiles" && a.size() == 1)
        return withDepthWindow([this](DepthWindow& w) {
            for (const DepthProfile& p : w.profiles) {
                out_ << p.title << ' ' << colourText(p.colour) << ':';
                for (double v : p.points)
                    out_ << ' ' << wholeText(roundHalfEven(v));
                out_ << '\n';
            }
            return done();
        });
    if (what == "depth-windows" && a.size() == 1) {
        out_ << "Depth profile windows: " << depthWindows_.size() << '\n';
        for (std::size_t i = 0; i < depthWindows_.size(); ++i) {
            out_ << i + 1 << (i == currentDepth_ ? " (current):" : ":");
            const char* separator = " ";
            for (const DepthProfile& p : depthWindows_[i].profiles) {
                out_ << separator << p.title;
                separator = ", ";
            }
            out_ << '\n';
        }
        return done();
    }
    if (what == "spectrum-list" && a.size() == 1) {
        const ControlState& c = wb_.controls;
        out_ << (!c.listVisible ? "hidden" : c.listPanelEnabled ? "enabled" : "disabled") << '\n';
        return done();
    }
    if (what == "smooth" && a.size() == 1)
        return withSmoothDialog([this](SmoothDialog& d) {
            out_ << "Smooth: " << (d.Chsm ? "on" : "off") << "\nWindow size: " << d.Label2
                 << "\nSUM: " << (d.Chsum ? "on" : "off") << '\n'
                 << d.Label3 << " (" << SUM_GROUP_MIN << ".." << d.TrackBar2Max
                 << (d.TrackBar2Enabled ? "" : ", disabled") << ")\n";
            return done();
        });
    if (what == "preview" && a.size() == 3) {
        const auto item = parseWhole(a[1]);
        const auto channel = parseWhole(a[2]);
        const auto& preview = wb_.tables.smooth.smoothedPreview;
        if (!item || !channel || *item < 0 || *channel < 0 || !wb_.tables.smooth.previewShown ||
            static_cast<std::size_t>(*item) >= preview.size() ||
            static_cast<std::size_t>(*channel) >= preview[static_cast<std::size_t>(*item)].size())
            return failure("no preview is shown for that spectrum and channel (command try)");
        out_ << wholeText(preview[static_cast<std::size_t>(*item)][static_cast<std::size_t>(*channel)])
             << '\n';
        return done();
    }
    if (what == "map" && a.size() == 1)
        return withMapWindow([this](MapWindow& w) {
            const MapTables& t = wb_.tables.map;
            out_ << "Size: " << t.mapImage.width << " x " << t.mapImage.height
                 << "\nMaximum: " << wholeText(t.mapMaximum) << '\n';
            for (const std::string& panel : w.statusPanels)
                out_ << panel << '\n';
            if (w.sputter) {
                out_ << "Sputter coeficients:";
                for (double c : w.coefficientPoints)
                    out_ << ' ' << fixedText(c, 3);
                out_ << '\n';
            }
            return done();
        });
    if (what == "map-pixel" && a.size() == 3) {
        const auto x = parseWhole(a[1]);
        const auto y = parseWhole(a[2]);
        const GreyImage& image = wb_.tables.map.mapImage;
        if (!x || !y)
            return std::nullopt;
        if (*x < 0 || *y < 0 || *x >= image.width || *y >= image.height)
            return failure("the map has " + std::to_string(image.width) + " x " +
                           std::to_string(image.height) + " pixels");
        out_ << static_cast<int>(image.at(static_cast<int>(*x), static_cast<int>(*y))) << '\n';
        return done();
    }
    return std::nullopt;
}

} // namespace tofana
