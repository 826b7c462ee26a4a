// The depth-profile window's Edit menu: it names the steps of the window's own history.
#include "depth_profile_window.h"

#include "undo_menu.h"

#include <QMenuBar>

namespace tofana {

void TForm2::buildEditMenu() {
    undoMenu_ = new desktop::UndoMenu(
        menuBar()->addMenu("&Edit"), [this] { EditUndoClick(); }, [this] { EditRedoClick(); });
}

void TForm2::settleUndo(const std::string& step) {
    undo_.settle(wb_, state_, step);
    undoMenu_->show(undo_.history().undoName(), undo_.history().redoName());
}

void TForm2::EditUndoClick() {
    if (undo_.undo(wb_, state_)) {
        showProfiles();
        emit backgroundDrawn({}); // the lines belonged to the profile taken back
    }
    settleUndo({});
}

void TForm2::EditRedoClick() {
    if (undo_.redo(wb_, state_)) {
        showProfiles();
        emit backgroundDrawn({});
    }
    settleUndo({});
}

} // namespace tofana
