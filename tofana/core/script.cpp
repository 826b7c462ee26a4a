#include "script.h"

#include "arithmetic.h"
#include "list_rules.h"
#include "loading.h"
#include "numbers.h"
#include "text_io.h"

#include <cstdio>
#include <istream>
#include <ostream>

namespace tofana {

namespace {

Outcome failure(std::string text) {
    Outcome out;
    out.fail(std::move(text));
    return out;
}

std::optional<bool> onOff(const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

std::string colourText(Colour c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return buffer;
}

std::optional<Colour> parseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return std::nullopt;
    const auto rgb = static_cast<Colour>(std::stoul(text.substr(1), nullptr, 16));
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

Outcome notAvailable(const std::string& control) { return failure("\"" + control + "\" is not available now"); }

// An index of the spectrum list.
std::optional<int> itemIndex(const Workbench& wb, const std::string& word) {
    const auto v = parseWhole(word);
    if (!v || *v < 0 || *v >= static_cast<std::int64_t>(wb.main.spectra.size()))
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

std::optional<std::vector<std::string>> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return words;
        std::string word;
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
}

ScriptRunner::ScriptRunner(Workbench& wb, PictureWriter writePicture, std::ostream& out, std::ostream& err)
    : wb_(wb), writePicture_(std::move(writePicture)), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& in, const std::string& fileName) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (!runLine(line, fileName + ":" + std::to_string(number)))
            return 1;
    return 0;
}

bool ScriptRunner::runLine(const std::string& rawLine, const std::string& where) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return true;
    const auto words = splitWords(line);
    const Outcome outcome = words ? execute(*words) : failure("a double quote is not closed");
    for (std::size_t i = 0; i < outcome.messages.size(); ++i) {
        const bool last = i + 1 == outcome.messages.size();
        if (last && outcome.failed)
            err_ << where << ": " << outcome.messages[i] << '\n';
        else
            err_ << outcome.messages[i] << '\n';
    }
    return !outcome.failed;
}

Outcome ScriptRunner::execute(const std::vector<std::string>& words) {
    const std::string& name = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());
    auto usage = [&](const std::string& form) { return failure("usage: " + form); };
    auto needs = [&](std::size_t n) { return args.size() == n; };
    ControlState& c = wb_.controls;

    if (name == "cd") {
        if (!needs(1))
            return usage("cd FOLDER");
        wb_.currentFolder = resolvePath(wb_.currentFolder, args[0]);
        return {};
    }
    if (name == "open" || name == "open-kven") {
        if (args.empty())
            return usage(name + " FILE...");
        return openChosenFiles(wb_, args, name == "open" ? FileKind::Chn : FileKind::Kven);
    }
    // The alternative configuration's window has no such items.
    const bool alternative = wb_.options.currentFromFileName;
    if (alternative && (name == "reopen-all-in-dir" || name == "save-creation-time" || name == "show-mass-lines" ||
                        name == "line-width"))
        return failure("unknown command '" + name + "' (not offered with --current-from-file-name)");
    if (name == "reopen-all-in-dir")
        return c.reopenVisible ? reopenAllInDir(wb_) : notAvailable("Re-open all in dir");
    if (name == "tick" || name == "untick") {
        const auto item = needs(1) ? itemIndex(wb_, args[0]) : std::nullopt;
        if (!item)
            return usage(name + " ITEM (an item of the spectrum list, counted from 0)");
        setItemTick(wb_, *item, name == "tick");
        return {};
    }
    if (name == "all" || name == "none") {
        name == "all" ? tickAll(wb_) : tickNone(wb_);
        return {};
    }
    if (name == "pick") {
        const auto x = args.size() >= 1 && args.size() <= 2 ? parseDecimal(args[0]) : std::nullopt;
        const auto y = args.size() == 2 ? parseDecimal(args[1]) : std::optional<double>(0.0);
        if (!x || !y)
            return usage("pick X [Y]");
        mouseMoveOnChart(wb_, *x, *y);
        return doubleClickOnChart(wb_).outcome;
    }
    if (name == "sum")
        return sumChecked(wb_);
    if (name == "subtract")
        return c.subtractVisible ? subtractChecked(wb_) : notAvailable("Subtract");
    if (name == "normalize")
        return normalizeChecked(wb_);
    if (name == "multiply")
        return c.settingVisible ? multiplyByFile(wb_) : notAvailable("Multiply");
    if (name == "auto-check" || name == "realtime-correction" || name == "log-axis" || name == "show-graph-legend" ||
        name == "show-mass-lines") {
        const auto state = needs(1) ? onOff(args[0]) : std::nullopt;
        if (!state)
            return usage(name + " on|off");
        if (!c.settingVisible)
            return notAvailable("Setting");
        if (name == "realtime-correction")
            return c.realtimeVisible ? setRealtimeCorrection(wb_, *state) : notAvailable("Realtime Correction");
        if (name == "show-mass-lines" && !c.showMassLinesVisible)
            return notAvailable("Show mass lines");
        (name == "auto-check"          ? wb_.unit.autoCheck
         : name == "log-axis"          ? c.logAxis
         : name == "show-graph-legend" ? c.legendVisible
                                       : wb_.unit.showMassLines) = *state;
        return {};
    }
    if (name == "line-width") {
        const auto width = needs(1) ? parseWhole(args[0]) : std::nullopt;
        if (!width || *width < 1 || *width > 5)
            return usage("line-width 1..5");
        c.lineWidth = static_cast<int>(*width);
        return {};
    }
    if (name == "change-colour" || name == "item-colour") {
        const bool item = name == "item-colour";
        const auto index = item && args.size() == 2 ? itemIndex(wb_, args[0]) : std::optional<int>(0);
        const auto colour = args.size() == (item ? 2u : 1u) ? parseColour(args.back()) : std::nullopt;
        if (!index || !colour)
            return usage(item ? "item-colour ITEM #RRGGBB" : "change-colour #RRGGBB");
        for (std::size_t i = 0; i < wb_.main.spectra.size(); ++i)
            if (item ? static_cast<int>(i) == *index : wb_.main.spectra[i].checked)
                wb_.main.spectra[i].colour = *colour;
        return {};
    }
    if (name == "save-as") {
        const auto type = args.size() == 2 ? saveTypeOfWord(args[1]) : args.size() == 1 ? saveTypeOfName(args[0]) : std::nullopt;
        if (!type)
            return usage("save-as FILE [bmp|dat|csv|svg] (the type follows the extension when it is not given)");
        return c.saveAsVisible ? saveAs(wb_, args[0], *type, writePicture_) : notAvailable("Save as...");
    }
    if (name == "save-creation-time")
        return saveCreationTime(wb_);
    if (name == "time-energy-axis") {
        if (!c.timeEnergyEnabled)
            return notAvailable("Time / Energy axis...");
        dialog_.emplace();
        return openTofDialog(wb_, *dialog_);
    }
    if (name == "set") {
        if (!needs(2))
            return usage("set FIELD VALUE");
        return setField(args[0], args[1]);
    }
    if (name == "print")
        return print(args);
    if (!args.empty() && (name == "calculate" || name == "get-peak-position" || name == "ok" || name == "close-dialog" ||
                          name == "save-values-to-program-directory" || name == "save-values-to-spectra-directory"))
        return usage(name);
    return dialogCommand(name);
}

Outcome ScriptRunner::dialogCommand(const std::string& name) {
    const bool known = name == "calculate" || name == "get-peak-position" || name == "ok" || name == "close-dialog" ||
                       name == "save-values-to-program-directory" || name == "save-values-to-spectra-directory";
    if (!known)
        return failure("unknown command '" + name + "'");
    if (!dialog_)
        return failure("the \"Time of flight computation\" dialog is not open (command time-energy-axis)");
    TofDialog& dlg = *dialog_;
    if (name == "calculate")
        return calculate(wb_, dlg);
    if (name == "get-peak-position")
        return dlg.getPeakEnabled ? getPeakPosition(wb_, dlg) : notAvailable("Get peak position");
    if (name == "save-values-to-program-directory")
        return saveValuesToProgramDirectory(wb_, dlg);
    if (name == "save-values-to-spectra-directory")
        return saveValuesToSpectraDirectory(wb_, dlg);
    if (name == "close-dialog") {
        closeTofDialog(wb_);
        dialog_.reset();
        return {};
    }
    if (!dlg.okEnabled)
        return notAvailable("OK");
    Outcome out = applyAxis(wb_, dlg);
    if (!out.failed)
        dialog_.reset();
    return out;
}

Outcome ScriptRunner::setField(const std::string& field, const std::string& value) {
    if (!dialog_)
        return failure("the \"Time of flight computation\" dialog is not open (command time-energy-axis)");
    TofDialog& dlg = *dialog_;
    std::string* text = field == "m1"            ? &dlg.m1
                        : field == "m2"          ? &dlg.m2
                        : field == "e0"          ? &dlg.e0
                        : field == "angle"       ? &dlg.angle
                        : field == "source-path" ? &dlg.sourcePath
                        : field == "flight-path" ? &dlg.flightPath
                                                 : nullptr;
    if (text) {
        *text = value;
        return {};
    }
    if (field == "time-axis") {
        if (!dlg.timeRangeEnabled)
            return notAvailable("Time Axis:");
        const std::vector<std::string> items{"5", "10", "20", "2"};
        for (int i = 0; i < 4; ++i)
            if (items[static_cast<std::size_t>(i)] == value) {
                dlg.timeRangeIndex = i;
                return {};
            }
        return failure("usage: set time-axis 5|10|20|2");
    }
    const auto state = onOff(value);
    if (!state)
        return failure("usage: set " + field + " on|off");
    if (field == "energy-spectrum") {
        setEnergySpectrum(wb_, dlg, *state);
        return {};
    }
    if (field == "detector-correction") {
        if (!dlg.detectorCorrectionEnabled)
            return notAvailable("Detector  correction");
        dlg.detectorCorrection = *state;
        return {};
    }
    if (field == "include-current") {
        dlg.includeCurrent = *state;
        return {};
    }
    return failure("unknown field '" + field +
                   "' (m1, m2, e0, angle, source-path, flight-path, time-axis, energy-spectrum, detector-correction, "
                   "include-current)");
}

Outcome ScriptRunner::print(const std::vector<std::string>& args) {
    const MainWindowState& m = wb_.main;
    auto channel = [&](const std::string& word) -> std::optional<std::size_t> {
        const auto v = parseWhole(word);
        if (!v || *v < 0 || *v >= m.channelCount)
            return std::nullopt;
        return static_cast<std::size_t>(*v);
    };
    const std::string what = args.empty() ? std::string() : args[0];
    if (what == "list" && args.size() == 1) {
        for (std::size_t i = 0; i < m.spectra.size(); ++i) {
            const Tspektrum& s = m.spectra[i];
            out_ << i << (s.checked ? " [x] " : " [ ] ") << s.seriesTitle << ' ' << colourText(s.colour) << '\n';
        }
        return {};
    }
    if (what == "value" && args.size() == 3) {
        const auto item = itemIndex(wb_, args[1]);
        const auto ch = channel(args[2]);
        if (!item || !ch)
            return failure("usage: print value ITEM CHANNEL");
        out_ << wholeText(m.spectra[static_cast<std::size_t>(*item)].counts[*ch]) << '\n';
        return {};
    }
    if (what == "x" && args.size() == 2) {
        const auto ch = channel(args[1]);
        if (!ch)
            return failure("usage: print x CHANNEL");
        out_ << fixedText(m.xAxis[*ch], 3) << '\n';
        return {};
    }
    if (what == "status" && args.size() == 1) {
        for (const std::string& panel : wb_.controls.statusPanels)
            out_ << panel << '\n';
        return {};
    }
    if (what == "dialog" && args.size() == 1) {
        if (!dialog_)
            return failure("the \"Time of flight computation\" dialog is not open (command time-energy-axis)");
        out_ << "E1: " << dialog_->e1Text << "\nToF: " << dialog_->tofText << "\nNumber of channel: " << dialog_->channelText
             << "\nPeak position: " << dialog_->peakPositionText << "\nTime shift: " << dialog_->shiftText << '\n';
        return {};
    }
    if (what == "hint" && args.size() == 2) {
        const auto item = itemIndex(wb_, args[1]);
        if (!item)
            return failure("usage: print hint ITEM");
        std::string hint = hoverHint(wb_, *item);
        for (char& ch : hint)
            if (ch == '\r')
                ch = '\n';
        out_ << hint << '\n';
        return {};
    }
    return failure("usage: print list | value ITEM CHANNEL | x CHANNEL | status | dialog | hint ITEM");
}

} // namespace tofana
