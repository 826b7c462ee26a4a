// The script commands of Undo and Redo: the store's history and the chosen depth-profile
// window's.
#include "script.h"
#include "script_helpers.h"

#include <ostream>

using namespace desktop;

namespace tofana {

void ScriptRunner::settleUndo(const std::string& step) {
    undo_.settle(wb_, step);
    if (currentDepth_ < depthWindows_.size() && currentDepth_ < depthUndo_.size())
        depthUndo_[currentDepth_].settle(wb_, depthWindows_[currentDepth_], step);
}

void ScriptRunner::addUndoCommands() {
    for (const bool back : {true, false}) {
        addCommand(back ? "undo" : "redo", back ? "undo" : "redo",
                   [this, back](const Words& a) -> std::optional<Outcome> {
                       if (!a.empty())
                           return std::nullopt;
                       const bool done = back ? undo_.undo(wb_) : undo_.redo(wb_);
                       return done ? Outcome{} : failure(back ? NOTHING_TO_UNDO : NOTHING_TO_REDO);
                   });
        const std::string depthName = back ? "depth-undo" : "depth-redo";
        addCommand(depthName, depthName, [this, back](const Words& a) -> std::optional<Outcome> {
            if (!a.empty())
                return std::nullopt;
            return withDepthWindow([&](DepthWindow& w) {
                DepthUndo& h = depthUndo_[currentDepth_];
                const bool done = back ? h.undo(wb_, w) : h.redo(wb_, w);
                return done ? Outcome{} : failure(back ? NOTHING_TO_UNDO : NOTHING_TO_REDO);
            });
        });
    }
}

std::optional<Outcome> ScriptRunner::printUndo(const Words& a) {
    if (a.size() != 1)
        return std::nullopt;
    if (a[0] == "undo") {
        printUndoSteps(out_, undo_.history().undoNames(), undo_.history().redoNames());
        return done();
    }
    return withDepthWindow([this](DepthWindow&) {
        const auto& h = depthUndo_[currentDepth_].history();
        printUndoSteps(out_, h.undoNames(), h.redoNames());
        return done();
    });
}

} // namespace tofana
