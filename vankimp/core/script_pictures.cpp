// The picture commands of the charts: save-picture (the main chart) and angle-save-picture (the
// current angle window), PNG or PDF at the size of the off-screen chart or a size given.
#include "script_commands.h"

#include "paths.h"
#include "picture_request.h"

namespace vankimp {

namespace {

// The size of the charts drawn without a window.
constexpr int VIEW_WIDTH = 1000;
constexpr int VIEW_HEIGHT = 640;

} // namespace

void VankimpScript::addPictureCommands() {
    auto written = [](bool ok, const std::string& path) {
        if (!ok)
            throw desktop::ScriptError("Cannot write \"" + path + "\".");
    };
    engine_.add("save-picture",
                desktop::ScriptCommand{
                    desktop::pictureUsage("save-picture"), 1, 3, [this, written](const desktop::Words& a) {
                        const auto r = desktop::pictureRequest(a, VIEW_WIDTH, VIEW_HEIGHT);
                        if (!r)
                            return false;
                        written(pictures_.mainView &&
                                    pictures_.mainView(session_.main, desktop::withSlashes(r->path), r->type,
                                                       r->width, r->height),
                                r->path);
                        return true;
                    }});
    engine_.add("angle-save-picture",
                desktop::ScriptCommand{desktop::pictureUsage("angle-save-picture"), 1, 3,
                                       [this, written](const desktop::Words& a) {
                                           const auto r = desktop::pictureRequest(a, VIEW_WIDTH, VIEW_HEIGHT);
                                           if (!r)
                                               return false;
                                           const AngleWindowState& w = angleWindow();
                                           written(pictures_.angleView &&
                                                       pictures_.angleView(w, desktop::withSlashes(r->path),
                                                                           r->type, r->width, r->height),
                                                   r->path);
                                           return true;
                                       }});
}

} // namespace vankimp
