#pragma once
// The command language of vankimp's script mode: every menu item, button and setting of the
// main, angle and histogram windows as a command, run on the same state without a window.
#include "angle_window_state.h"
#include "histogram_window_state.h"
#include "line_chart.h"
#include "script_engine.h"
#include "session.h"
#include "undo_steps.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vankimp {

// Draws the pictures the saves ask for; the window layer provides them.
struct ScriptPictures {
    std::function<bool(const MainState&, const std::string& path, desktop::PictureType)> mainChart;
    std::function<bool(const AngleWindowState&, const std::string& path, desktop::PictureType)> angleChart;
    std::function<bool(const GreyMap&, const std::string& path)> map;
    // The direction map with its axes as a PNG or PDF picture of the given size in pixels.
    std::function<bool(const HistGrid&, const HistogramWindowState&, const std::string& path, int width,
                       int height)>
        mapView;
    // The charts as PNG or PDF pictures of a given size, legends included.
    std::function<bool(const MainState&, const std::string& path, desktop::PictureType, int width,
                       int height)>
        mainView;
    std::function<bool(const AngleWindowState&, const std::string& path, desktop::PictureType, int width,
                       int height)>
        angleView;
};

class VankimpScript {
  public:
    VankimpScript(Session& session, ScriptPictures pictures, std::ostream& out, std::ostream& err);
    // Runs every line; the exit status, 0 when every command ran and 1 when one ended as an error.
    int run(std::istream& in, const std::string& fileName);
    desktop::ScriptEngine& engine() { return engine_; }

  private:
    void addMainCommands();
    void addSettingCommands();
    void addAngleCommands();
    void addMapCommands();
    void addPrintCommands();
    // The read-outs of the chart's step and ranges, the buttons and the map's settings; false when
    // `what` names none of them.
    bool printSettings(const std::string& what, const desktop::Words& rest);
    // save-picture and angle-save-picture (script_pictures.cpp).
    void addPictureCommands();
    // undo and redo of the main chart (script_undo.cpp).
    void addUndoCommands();
    // Messages shown in message boxes by the window go to the error stream; an error ends the command.
    void report(const Outcome& out);
    AngleWindowState& angleWindow();
    HistogramWindowState& mapWindow();

    Session& session_;
    ScriptPictures pictures_;
    desktop::ScriptEngine engine_;
    std::vector<AngleWindowState> angleWindows_;
    std::vector<HistogramWindowState> mapWindows_;
    std::size_t currentAngle_ = 0;
    std::size_t currentMap_ = 0;
    ChartUndo undo_; // every command that changes the main chart is a step
};

} // namespace vankimp
