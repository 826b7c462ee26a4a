/*
 * Runs script commands against the workbench: the constructor registers every command group, and
 * each command is a lambda that checks its words, checks that the matching control is available,
 * then calls the workbench action. addCommand wraps every lambda the same way. A lambda returns
 * nullopt when the words do not fit its usage, and otherwise an Outcome whose messages go to the
 * error stream. After each command, settleUndo records an undo step named after it. The
 * time-of-flight dialog is held in dialog_ from time-energy-axis until a successful ok or
 * close-dialog, and every command that needs it goes through withDialog or checks dialog_ itself.
 */
#include "script.h"

#include "script_helpers.h"

#include "arithmetic.h"
#include "list_rules.h"
#include "loading.h"
#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <cstdio>
#include <istream>
#include <ostream>

using namespace desktop;

namespace tofana {

namespace {

// Reads "#RRGGBB" and returns it with the red and blue bytes swapped. For example, "#112233" gives
// rgb 0x112233, and the result is 0x11 | 0x2200 | 0x330000 = 0x332211.
std::optional<Colour> parseColour(const std::string& text) {
    // Exactly six hex digits after '#' are required, so signs, spaces and prefixes are rejected
    // before stoul runs.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return std::nullopt;
    const auto rgb = static_cast<Colour>(std::stoul(text.substr(1), nullptr, 16));
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// An index of the spectrum list.
std::optional<int> itemIndex(const Workbench& wb, const std::string& word) {
    // Valid items are 0 to spectra.size() - 1. A negative, non-whole or too-large word gives
    // nullopt, which the commands treat as a usage error.
    const auto v = parseWhole(word);
    if (!v || *v < 0 || *v >= static_cast<std::int64_t>(wb.main.spectra.size()))
        return std::nullopt;
    return static_cast<int>(*v);
}

// Same check as itemIndex, but against the main window's channel count.
std::optional<std::size_t> channelIndex(const Workbench& wb, const std::string& word) {
    const auto v = parseWhole(word);
    if (!v || *v < 0 || *v >= wb.main.channelCount)
        return std::nullopt;
    return static_cast<std::size_t>(*v);
}

// The failure text for every dialog command issued while no dialog is open; it names the command
// that opens one.
const std::string NO_DIALOG =
    "the \"Time of flight computation\" dialog is not open (command time-energy-axis)";

} // namespace

// The command groups are registered before undo_.start, so the first undo point is the workbench
// as the runner found it.
ScriptRunner::ScriptRunner(Workbench& wb, PictureWriter writePicture, std::ostream& out, std::ostream& err)
    : wb_(wb), writePicture_(std::move(writePicture)), out_(out), err_(err), engine_(out, err) {
    addFileCommands();
    addListCommands();
    addArithmeticCommands();
    addSettingCommands();
    addDialogCommands();
    addDepthCommands();
    addSmoothCommands();
    addMapCommands();
    addPrintCommands();
    addPictureCommands();
    addOverlayCommands();
    addUndoCommands();
    undo_.start(wb_);
}

int ScriptRunner::run(std::istream& in, const std::string& fileName) {
    undo_.start(wb_); // the spectra loaded at start are where Undo ends
    return engine_.run(in, fileName);
}

// Runs one line through the same engine and commands as run. The result is what the engine reports
// for that line.
bool ScriptRunner::runLine(const std::string& line, const std::string& where) {
    return engine_.runLine(line, where);
}

void ScriptRunner::addCommand(const std::string& name, std::string usage,
                              std::function<std::optional<Outcome>(const Words&)> run) {
    // The messages of a command go to the error stream in the window's order; the one that ends
    // it as an error is handed to the engine, which writes it after "FILE:LINE: ".
    auto runAndReport = [this, name, run = std::move(run)](const Words& args) {
        // The step name is taken before the command runs, so for smooth-ok it reflects the
        // smoothing dialog as it was when the command started.
        const std::string step =
            name == "smooth-ok" && smoothDialog_ ? smoothStepName(*smoothDialog_) : stepOfCommand(name);
        const auto outcome = run(args);
        // Undo is settled even when the words did not fit (nullopt), so every command invocation
        // passes through settleUndo.
        settleUndo(step);
        if (!outcome)
            return false;
        const auto& messages = outcome->messages;
        // For a failed outcome, the last message is held back as the error text. For example,
        // three messages with failed set print two and throw the third. A failed outcome with no
        // messages throws an empty text.
        const std::size_t plain =
            outcome->failed && !messages.empty() ? messages.size() - 1 : messages.size();
        for (std::size_t i = 0; i < plain; ++i)
            err_ << messages[i] << '\n';
        if (outcome->failed)
            throw desktop::ScriptError(plain < messages.size() ? messages.back() : std::string());
        return true;
    };
    // The engine accepts any number of words (0 to ANY_COUNT), so each lambda checks its own word
    // count.
    engine_.add(name,
                desktop::ScriptCommand{std::move(usage), 0, desktop::ANY_COUNT, std::move(runAndReport)});
}

// ---- loading and saving ----------------------------------------------------------------------

void ScriptRunner::addFileCommands() {
    // The alternative configuration's window has no "Re-open all in dir" and no "Save creation time".
    const bool alternative = wb_.options.currentFromFileName;
    // The new folder is resolved against the current one, so a relative path moves down from
    // wherever the previous cd left off.
    addCommand("cd", "cd FOLDER", [this](const Words& a) -> std::optional<Outcome> {
        if (a.size() != 1)
            return std::nullopt;
        wb_.currentFolder = resolvePath(wb_.currentFolder, a[0]);
        return done();
    });
    // The init-capture copies kind into the lambda, because a structured binding cannot be
    // captured directly before C++20.
    for (const auto& [name, kind] :
         {std::pair{"open", FileKind::Chn}, std::pair{"open-kven", FileKind::Kven}})
        addCommand(name, std::string(name) + " FILE...",
                   [this, kind = kind](const Words& a) -> std::optional<Outcome> {
                       if (a.empty())
                           return std::nullopt;
                       return openChosenFiles(wb_, a, kind);
                   });
    // In the alternative configuration, reopen-all-in-dir and save-creation-time are not
    // registered at all, so scripts there see them as unknown commands.
    if (!alternative)
        addCommand(
            "reopen-all-in-dir", "reopen-all-in-dir", [this](const Words& a) -> std::optional<Outcome> {
                if (!a.empty())
                    return std::nullopt;
                return wb_.controls.reopenVisible ? reopenAllInDir(wb_) : notAvailable("Re-open all in dir");
            });
    addCommand("save-as",
               "save-as FILE [bmp|dat|csv|svg] (the type follows the extension when it is not given)",
               [this](const Words& a) -> std::optional<Outcome> {
                   // With two words, the second names the type. With one word, the type comes from
                   // the file name, so "save-as out.csv" saves CSV. An unrecognised type word or
                   // extension gives the usage error.
                   const auto type = a.size() == 2   ? saveTypeOfWord(a[1])
                                     : a.size() == 1 ? saveTypeOfName(a[0])
                                                     : std::nullopt;
                   if (!type)
                       return std::nullopt;
                   return wb_.controls.saveAsVisible ? saveAs(wb_, a[0], *type, writePicture_)
                                                     : notAvailable("Save as...");
               });
    if (!alternative)
        addCommand("save-creation-time", "save-creation-time",
                   [this](const Words& a) -> std::optional<Outcome> {
                       if (!a.empty())
                           return std::nullopt;
                       return saveCreationTime(wb_);
                   });
}

// ---- the spectrum list and the chart ---------------------------------------------------------

void ScriptRunner::addListCommands() {
    // Word errors are checked before availability, so a bad item number always gives the usage
    // error, even while the list is disabled.
    for (const bool tick : {true, false})
        addCommand(tick ? "tick" : "untick",
                   std::string(tick ? "tick" : "untick") +
                       " ITEM (an item of the spectrum list, counted from 0)",
                   [this, tick](const Words& a) -> std::optional<Outcome> {
                       const auto item = a.size() == 1 ? itemIndex(wb_, a[0]) : std::nullopt;
                       if (!item)
                           return std::nullopt;
                       if (!wb_.controls.listPanelEnabled)
                           return notAvailable("the spectrum list");
                       setItemTick(wb_, *item, tick);
                       return done();
                   });
    for (const bool all : {true, false})
        addCommand(all ? "all" : "none", all ? "all" : "none",
                   [this, all](const Words& a) -> std::optional<Outcome> {
                       if (!a.empty())
                           return std::nullopt;
                       if (!wb_.controls.listPanelEnabled)
                           return notAvailable(all ? "All" : "None");
                       all ? tickAll(wb_) : tickNone(wb_);
                       return done();
                   });
    addCommand("pick", "pick X [Y]", [this](const Words& a) -> std::optional<Outcome> {
        // X is required. Y defaults to 0 when it is left out, and a third word gives the usage
        // error.
        const auto x = !a.empty() && a.size() <= 2 ? parseDecimal(a[0]) : std::nullopt;
        const auto y = a.size() == 2 ? parseDecimal(a[1]) : std::optional<double>(0.0);
        if (!x || !y)
            return std::nullopt;
        // The pointer is moved first so that the double click acts at that position. The command's
        // outcome is the double click's.
        mouseMoveOnChart(wb_, *x, *y);
        return doubleClickOnChart(wb_).outcome;
    });
}

// ---- arithmetic ------------------------------------------------------------------------------

void ScriptRunner::addArithmeticCommands() {
    // Wraps a zero-argument action: any extra word gives the usage error.
    auto simple = [this](const std::string& name, std::function<Outcome()> action) {
        addCommand(name, name, [action](const Words& a) -> std::optional<Outcome> {
            if (!a.empty())
                return std::nullopt;
            return action();
        });
    };
    // "SUM" and "Subtract" sit under the spectrum list, which an open depth-profile window disables.
    simple("sum", [this] { return wb_.controls.listPanelEnabled ? sumChecked(wb_) : notAvailable("SUM"); });
    simple("subtract", [this] {
        return wb_.controls.subtractVisible && wb_.controls.listPanelEnabled ? subtractChecked(wb_)
                                                                             : notAvailable("Subtract");
    });
    // Normalize has no availability check, unlike the other arithmetic commands.
    simple("normalize", [this] { return normalizeChecked(wb_); });
    simple("multiply",
           [this] { return wb_.controls.settingVisible ? multiplyByFile(wb_) : notAvailable("Multiply"); });
    addCommand("realtime-correction", "realtime-correction on|off",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto state = a.size() == 1 ? onOff(a[0]) : std::nullopt;
                   if (!state)
                       return std::nullopt;
                   if (!wb_.controls.settingVisible || !wb_.controls.realtimeVisible)
                       return notAvailable("Realtime Correction");
                   return setRealtimeCorrection(wb_, *state);
               });
}

// ---- the "Setting" menu ----------------------------------------------------------------------

void ScriptRunner::addSettingCommands() {
    ControlState& c = wb_.controls;
    // The lambdas keep references into wb_ (target and c), which stay valid because the runner
    // holds wb_ by reference. A null visible means only the Setting menu itself must be visible.
    auto toggle = [this, &c](const std::string& name, const std::string& caption, bool& target,
                             const bool* visible) {
        addCommand(name, name + " on|off",
                   [&c, caption, &target, visible](const Words& a) -> std::optional<Outcome> {
                       const auto state = a.size() == 1 ? onOff(a[0]) : std::nullopt;
                       if (!state)
                           return std::nullopt;
                       if (!c.settingVisible || (visible && !*visible))
                           return notAvailable(caption);
                       target = *state;
                       return done();
                   });
    };
    toggle("auto-check", "Auto check", wb_.unit.autoCheck, nullptr);
    toggle("log-axis", "Log axs", c.logAxis, nullptr);
    toggle("show-graph-legend", "Show graph legend", c.legendVisible, nullptr);
    // Returning here also leaves change-colour and item-colour unregistered in that configuration.
    if (wb_.options.currentFromFileName)
        return; // that window has no "Show mass lines" and no "Line Width"
    toggle("show-mass-lines", "Show mass lines", wb_.unit.showMassLines, &c.showMassLinesVisible);
    addCommand("line-width", "line-width 1..5", [&c](const Words& a) -> std::optional<Outcome> {
        const auto width = a.size() == 1 ? parseWhole(a[0]) : std::nullopt;
        // Widths outside 1..5 give the usage error, not a not-available message.
        if (!width || *width < 1 || *width > 5)
            return std::nullopt;
        if (!c.settingVisible)
            return notAvailable("Line Width");
        c.lineWidth = static_cast<int>(*width);
        return done();
    });
    addCommand("change-colour", "change-colour #RRGGBB", [this](const Words& a) -> std::optional<Outcome> {
        const auto colour = a.size() == 1 ? parseColour(a[0]) : std::nullopt;
        if (!colour)
            return std::nullopt;
        if (!wb_.controls.settingVisible)
            return notAvailable("Change colour...");
        // Only ticked spectra get the new colour; unticked ones keep theirs.
        for (Tspektrum& s : wb_.main.spectra)
            if (s.checked)
                s.colour = *colour;
        return done();
    });
    addCommand("item-colour", "item-colour ITEM #RRGGBB", [this](const Words& a) -> std::optional<Outcome> {
        const auto item = a.size() == 2 ? itemIndex(wb_, a[0]) : std::nullopt;
        const auto colour = a.size() == 2 ? parseColour(a[1]) : std::nullopt;
        if (!item || !colour)
            return std::nullopt;
        // Unlike change-colour, this is not gated by the Setting menu's visibility.
        wb_.main.spectra[static_cast<std::size_t>(*item)].colour = *colour;
        return done();
    });
}

// ---- the time-of-flight dialog ---------------------------------------------------------------

Outcome ScriptRunner::withDialog(const std::function<Outcome(TofDialog&)>& action) {
    return dialog_ ? action(*dialog_) : failure(NO_DIALOG);
}

void ScriptRunner::addDialogCommands() {
    // A button takes no words and runs only while the dialog is open.
    auto button = [this](const std::string& name, std::function<Outcome(TofDialog&)> action) {
        addCommand(name, name, [this, action](const Words& a) -> std::optional<Outcome> {
            if (!a.empty())
                return std::nullopt;
            return withDialog(action);
        });
    };
    addCommand("time-energy-axis", "time-energy-axis", [this](const Words& a) -> std::optional<Outcome> {
        if (!a.empty())
            return std::nullopt;
        if (!wb_.controls.timeEnergyEnabled)
            return notAvailable("Time / Energy axis...");
        // Any dialog already open is replaced by a fresh one before openTofDialog fills it.
        dialog_.emplace();
        return openTofDialog(wb_, *dialog_);
    });
    addCommand("set", "set FIELD VALUE", [this](const Words& a) -> std::optional<Outcome> {
        if (a.size() != 2)
            return std::nullopt;
        // "set" takes two words, so it cannot use the button helper and checks for the dialog
        // here.
        if (!dialog_)
            return failure(NO_DIALOG);
        return setField(a[0], a[1]);
    });
    button("calculate", [this](TofDialog& d) { return calculate(wb_, d); });
    button("get-peak-position", [this](TofDialog& d) {
        return d.getPeakEnabled ? getPeakPosition(wb_, d) : notAvailable("Get peak position");
    });
    button("ok", [this](TofDialog& d) {
        if (!d.okEnabled)
            return notAvailable("OK");
        Outcome out = applyAxis(wb_, d);
        // The dialog is kept when applying the axis fails, so its fields can be corrected and ok
        // issued again.
        if (!out.failed)
            dialog_.reset();
        return out;
    });
    button("close-dialog", [this](TofDialog&) {
        // Closes whatever state the dialog is in, without the OK-enabled check that ok has.
        closeTofDialog(wb_);
        dialog_.reset();
        return done();
    });
    button("save-values-to-program-directory",
           [this](TofDialog& d) { return saveValuesToProgramDirectory(wb_, d); });
    button("save-values-to-spectra-directory",
           [this](TofDialog& d) { return saveValuesToSpectraDirectory(wb_, d); });
}

std::optional<Outcome> ScriptRunner::setField(const std::string& field, const std::string& value) {
    TofDialog& dlg = *dialog_;
    // Text fields are stored exactly as given; no number check happens here.
    const std::map<std::string, std::string*> texts{{"m1", &dlg.m1},
                                                    {"m2", &dlg.m2},
                                                    {"e0", &dlg.e0},
                                                    {"angle", &dlg.angle},
                                                    {"source-path", &dlg.sourcePath},
                                                    {"flight-path", &dlg.flightPath}};
    if (const auto text = texts.find(field); text != texts.end()) {
        *text->second = value;
        return done();
    }
    if (field == "time-axis") {
        if (!dlg.timeRangeEnabled)
            return notAvailable("Time Axis:");
        // The value must match the integer's decimal text exactly, so "5" selects its range but
        // "05" or "5.0" falls through to the usage failure.
        for (int i = 0; i < 4; ++i)
            if (std::to_string(TIME_RANGES[i]) == value) {
                dlg.timeRangeIndex = i;
                return done();
            }
        return failure("usage: set time-axis 5|10|20|2");
    }
    // Parsed once for the three on/off fields. A field with a value that is not on/off skips them
    // and ends in the usage failure below.
    const auto state = onOff(value);
    if (field == "energy-spectrum" && state) {
        setEnergySpectrum(wb_, dlg, *state);
        return done();
    }
    if (field == "detector-correction" && state) {
        if (!dlg.detectorCorrectionEnabled)
            return notAvailable("Detector  correction");
        dlg.detectorCorrection = *state;
        return done();
    }
    if (field == "include-current" && state) {
        dlg.includeCurrent = *state;
        return done();
    }
    // Unknown fields and bad values end as a failure that carries this usage text, not as nullopt.
    return failure("usage: set m1|m2|e0|angle|source-path|flight-path TEXT, set time-axis 5|10|20|2, "
                   "set energy-spectrum|detector-correction|include-current on|off");
}

// ---- read-outs -------------------------------------------------------------------------------

void ScriptRunner::addPrintCommands() {
    addCommand("print",
               "print list | value ITEM CHANNEL | x CHANNEL | status | dialog | hint ITEM | depth-profiles | "
               "smooth | preview ITEM CHANNEL | map | map-pixel COLUMN ROW | overlays | overlay K | undo | "
               "depth-undo",
               [this](const Words& a) -> std::optional<Outcome> {
                   const MainWindowState& m = wb_.main;
                   const std::string what = a.empty() ? std::string() : a[0];
                   // Each sub-command also checks its word count. For example, "print list 3" does
                   // not match here and falls through to printWindowState.
                   if (what == "list" && a.size() == 1) {
                       for (std::size_t i = 0; i < m.spectra.size(); ++i)
                           out_ << i << (m.spectra[i].checked ? " [x] " : " [ ] ") << m.spectra[i].seriesTitle
                                << ' ' << colourText(m.spectra[i].colour) << '\n';
                       return done();
                   }
                   if (what == "value" && a.size() == 3) {
                       const auto item = itemIndex(wb_, a[1]);
                       const auto ch = channelIndex(wb_, a[2]);
                       if (!item || !ch)
                           return std::nullopt;
                       // Reading counts[*ch] relies on channelIndex having checked the channel
                       // against channelCount.
                       out_ << wholeText(m.spectra[static_cast<std::size_t>(*item)].counts[*ch]) << '\n';
                       return done();
                   }
                   if (what == "x" && a.size() == 2) {
                       const auto ch = channelIndex(wb_, a[1]);
                       if (!ch)
                           return std::nullopt;
                       // The channel's x value on the current axis, written with three decimals.
                       out_ << fixedText(m.xAxis[*ch], 3) << '\n';
                       return done();
                   }
                   if (what == "status" && a.size() == 1) {
                       for (const std::string& panel : wb_.controls.statusPanels)
                           out_ << panel << '\n';
                       return done();
                   }
                   if (what == "dialog" && a.size() == 1)
                       return withDialog([this](TofDialog& d) {
                           out_ << "E1: " << d.e1Text << "\nToF: " << d.tofText
                                << "\nNumber of channel: " << d.channelText
                                << "\nPeak position: " << d.peakPositionText
                                << "\nTime shift: " << d.shiftText << '\n';
                           return done();
                       });
                   if (what == "hint" && a.size() == 2) {
                       const auto item = itemIndex(wb_, a[1]);
                       if (!item)
                           return std::nullopt;
                       std::string hint = hoverHint(wb_, *item);
                       // Carriage returns in the hover hint become line breaks, so each line of
                       // the hint prints on its own output line.
                       for (char& ch : hint)
                           if (ch == '\r')
                               ch = '\n';
                       out_ << hint << '\n';
                       return done();
                   }
                   if (what == "overlays" || what == "overlay")
                       return printOverlays(a);
                   if (what == "undo" || what == "depth-undo")
                       return printUndo(a);
                   // Every other word, including a known word given with the wrong count, is
                   // handled by printWindowState.
                   return printWindowState(a);
               });
}

} // namespace tofana
