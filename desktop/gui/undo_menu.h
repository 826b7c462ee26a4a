#pragma once
// The Edit menu of a window: "Undo <step>" (Ctrl+Z) and "Redo <step>" (Ctrl+Shift+Z). It only
// mirrors the history the program's core keeps: the window names the steps after every change
// and runs its core's undo and redo.
#include <QObject>

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace desktop {

class UndoMenu : public QObject {
  public:
    // Fills `menu` (the window's "&Edit") with the two items.
    UndoMenu(QMenu* menu, std::function<void()> undo, std::function<void()> redo);
    // The steps Undo and Redo would take; an empty name disables the item.
    void show(const std::string& undoStep, const std::string& redoStep);
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

  private:
    QAction* undo_;
    QAction* redo_;
};

} // namespace desktop
