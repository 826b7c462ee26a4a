// The main window's Edit menu: it names the steps of the store's history and runs Undo and Redo.
#include "main_window.h"

#include "undo_menu.h"

#include <QMenuBar>

namespace tofana {

void TForm1::buildEditMenu() {
    undoMenu_ = new desktop::UndoMenu(
        menuBar()->addMenu("&Edit"), [this] { EditUndoClick(); }, [this] { EditRedoClick(); });
    undo_.start(wb_);
}

void TForm1::settleUndo(const std::string& step) {
    undo_.settle(wb_, step);
    undoMenu_->show(undo_.history().undoName(), undo_.history().redoName());
}

void TForm1::EditUndoClick() {
    if (undo_.undo(wb_))
        showNewAxis();
    settleUndo({});
}

void TForm1::EditRedoClick() {
    if (undo_.redo(wb_))
        showNewAxis();
    settleUndo({});
}

} // namespace tofana
