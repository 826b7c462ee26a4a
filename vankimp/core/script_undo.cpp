// The script commands of Undo and Redo of the main chart.
#include "script_commands.h"

namespace vankimp {

void VankimpScript::addUndoCommands() {
    undo_.start(session_.main);
    engine_.setAfterCommand(
        [this](const std::string& name) { undo_.settle(session_.main, stepOfCommand(name)); });
    engine_.add("undo", desktop::ScriptCommand{"undo", 0, 0, [this](const desktop::Words&) {
                                                   if (!undo_.undo(session_.main))
                                                       throw desktop::ScriptError(desktop::NOTHING_TO_UNDO);
                                                   return true;
                                               }});
    engine_.add("redo", desktop::ScriptCommand{"redo", 0, 0, [this](const desktop::Words&) {
                                                   if (!undo_.redo(session_.main))
                                                       throw desktop::ScriptError(desktop::NOTHING_TO_REDO);
                                                   return true;
                                               }});
}

} // namespace vankimp
