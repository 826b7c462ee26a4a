#pragma once
// Command scripts: the window's menu items, buttons, list ticks, chart picks and dialog inputs
// as lines of text, run against the same operations without a window, on the desktop programs'
// script engine (script_engine.h: words, quotes, comments, errors "FILE:LINE: text").
//
// A message the window would show in a message box goes to the error stream; a message that
// ends its command as an error is written "FILE:LINE: text" and stops the script.
#include "depth_profiles.h"
#include "leis_map.h"
#include "script_engine.h"
#include "smoothing.h"
#include "tables.h"
#include "tof_dialog.h"
#include "undo_steps.h"
#include "workbench.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tofana {

using desktop::Words;

class ScriptRunner {
  public:
    ScriptRunner(Workbench& wb, PictureWriter writePicture, std::ostream& out, std::ostream& err);
    // Runs every line; 0 when every command ran, 1 when one ended as an error.
    int run(std::istream& in, const std::string& fileName);
    // Runs one command line; false when it ended as an error (already reported).
    bool runLine(const std::string& line, const std::string& where);
    // Draws a depth chart into a picture file ("Save as..." of a depth-profile window).
    void setDepthPictureWriter(DepthPictureWriter writer) { writeDepthPicture_ = std::move(writer); }
    // Draws the LEIS map with its axes into a PNG or PDF file of the given size in pixels.
    using MapViewWriter =
        std::function<Outcome(const MapWindow& window, const std::string& path, int width, int height)>;
    void setMapViewWriter(MapViewWriter writer) { writeMapView_ = std::move(writer); }
    // Draws the main chart (no depth window) or a depth chart as a PNG or PDF picture of a given
    // size ("Save picture..." of a chart).
    using ViewPictureWriter = std::function<bool(const DepthWindow* depth, const std::string& path,
                                                 desktop::PictureType type, int width, int height)>;
    void setViewPictureWriter(ViewPictureWriter writer) { writeView_ = std::move(writer); }

  private:
    // Registers a command whose `run` returns nullopt when the arguments do not fit the form.
    void addCommand(const std::string& name, std::string usage,
                    std::function<std::optional<Outcome>(const Words&)> run);
    void addListCommands();
    void addArithmeticCommands();
    void addSettingCommands();
    void addFileCommands();
    void addDialogCommands();
    void addPrintCommands();
    // The commands of the depth-profile windows, the smoothing dialog and the LEIS map.
    void addDepthCommands();
    void addSmoothCommands();
    void addMapCommands();
    std::optional<Outcome> printWindowState(const Words& args);
    // Runs `action` on the chosen depth-profile window (the one opened last unless `depth-window`
    // chose another), or refuses when none is open.
    Outcome withDepthWindow(const std::function<Outcome(DepthWindow&)>& action);
    Outcome withSmoothDialog(const std::function<Outcome(SmoothDialog&)>& action);
    Outcome withMapWindow(const std::function<Outcome(MapWindow&)>& action);
    // Runs `action` on the open time-of-flight dialog, or refuses when none is open.
    Outcome withDialog(const std::function<Outcome(TofDialog&)>& action);
    std::optional<Outcome> setField(const std::string& field, const std::string& value);
    // The simulated spectra over the chart (script_overlays.cpp).
    void addOverlayCommands();
    std::optional<Outcome> printOverlays(const Words& args);
    // save-picture and depth-save-picture (script_pictures.cpp).
    void addPictureCommands();
    ViewPictureWriter writeView_;
    // undo, redo, depth-undo, depth-redo and their read-outs (script_undo.cpp).
    void addUndoCommands();
    std::optional<Outcome> printUndo(const Words& args);
    // After every command: a change of the store or of the chosen depth window's profiles
    // becomes an undo step named after the command.
    void settleUndo(const std::string& step);
    WorkbenchUndo undo_;
    std::vector<DepthUndo> depthUndo_; // one per open depth-profile window, as `depthWindows_`

    Workbench& wb_;
    std::optional<TofDialog> dialog_;          // the open time-of-flight dialog
    std::vector<DepthWindow> depthWindows_;    // the open depth-profile windows, in opening order
    std::size_t currentDepth_ = 0;             // the one the depth commands work on
    std::optional<SmoothDialog> smoothDialog_; // the open "Smooth/SUM" dialog
    std::optional<MapWindow> mapWindow_;       // the LEIS map window opened last
    DepthPictureWriter writeDepthPicture_;
    MapViewWriter writeMapView_;
    PictureWriter writePicture_;
    std::ostream& out_;
    std::ostream& err_;
    desktop::ScriptEngine engine_;
};

} // namespace tofana
