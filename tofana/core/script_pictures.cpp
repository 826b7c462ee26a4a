// The picture commands of the charts: save-picture (the main chart) and depth-save-picture
// (the depth-profile window opened last), PNG or PDF at the size of the off-screen chart or a
// size given.
#include "script.h"

#include "script_helpers.h"

#include "paths.h"
#include "picture_request.h"

namespace tofana {

namespace {

// The size of the charts drawn without a window.
constexpr int VIEW_WIDTH = 1200;
constexpr int VIEW_HEIGHT = 800;

} // namespace

void ScriptRunner::addPictureCommands() {
    auto save = [this](const DepthWindow* depth, const desktop::PictureRequest& r) {
        const std::string target = desktop::resolvePath(wb_.currentFolder, r.path);
        if (!writeView_ || !writeView_(depth, target, r.type, r.width, r.height))
            return failure("Cannot write " + target);
        return done();
    };
    addCommand("save-picture", desktop::pictureUsage("save-picture"),
               [save](const Words& a) -> std::optional<Outcome> {
                   const auto r = desktop::pictureRequest(a, VIEW_WIDTH, VIEW_HEIGHT);
                   if (!r)
                       return std::nullopt;
                   return save(nullptr, *r);
               });
    addCommand("depth-save-picture", desktop::pictureUsage("depth-save-picture"),
               [this, save](const Words& a) -> std::optional<Outcome> {
                   const auto r = desktop::pictureRequest(a, VIEW_WIDTH, VIEW_HEIGHT);
                   if (!r)
                       return std::nullopt;
                   return withDepthWindow([&](DepthWindow& w) { return save(&w, *r); });
               });
}

} // namespace tofana
