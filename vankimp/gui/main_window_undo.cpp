// The main window's Edit menu: it names the steps of the chart's history and runs Undo and Redo.
#include "main_window.h"

#include "undo_menu.h"

#include <QMenuBar>

namespace vankimp {

void TForm1::buildEditMenu() {
    undoMenu_ = new desktop::UndoMenu(
        menuBar()->addMenu("&Edit"), [this] { EditUndoClick(); }, [this] { EditRedoClick(); });
    undo_.start(session_.main);
}

void TForm1::settleUndo(const std::string& step) {
    undo_.settle(session_.main, step);
    undoMenu_->show(undo_.history().undoName(), undo_.history().redoName());
}

void TForm1::EditUndoClick() {
    if (!importing_ && undo_.undo(session_.main))
        showState();
    settleUndo({});
}

void TForm1::EditRedoClick() {
    if (!importing_ && undo_.redo(session_.main))
        showState();
    settleUndo({});
}

} // namespace vankimp
