// The window's Edit menu and its questions before an aligned series is lost.
#include "xps_form.h"

#include "undo_menu.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>

namespace pelisa {

void TXPSForm::buildEditMenu() {
    undoMenu_ = new desktop::UndoMenu(
        menuBar()->addMenu("&Edit"), [this] { EditUndoClick(); }, [this] { EditRedoClick(); });
    undo_.start(session_);
    ask_ = [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, "XPS processing tool", text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

void TXPSForm::startUndoHistory() {
    undo_.start(session_);
    settleUndo({});
}

void TXPSForm::settleUndo(const std::string& step) {
    undo_.settle(session_, step);
    undoMenu_->show(undo_.history().undoName(), undo_.history().redoName());
}

void TXPSForm::EditUndoClick() {
    if (undo_.undo(session_)) {
        energiesShown_ = 0; // the energy edits show the restored section's range
        syncFromSession();
    }
    settleUndo({});
}

void TXPSForm::EditRedoClick() {
    if (undo_.redo(session_)) {
        energiesShown_ = 0;
        syncFromSession();
    }
    settleUndo({});
}

void TXPSForm::markSaved() {
    savedSeries_ = seriesFingerprint(session_);
}

bool TXPSForm::mayDiscardAlignment(const char* question) {
    return !unsavedAlignment(session_, savedSeries_) || ask_(this, question);
}

void TXPSForm::closeEvent(QCloseEvent* event) {
    if (!mayDiscardAlignment(ALIGNMENT_QUESTION_QUIT)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace pelisa
