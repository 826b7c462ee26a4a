#include "undo_menu.h"

#include "undo_history.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace desktop {

UndoMenu::UndoMenu(QMenu* menu, std::function<void()> undo, std::function<void()> redo)
    : QObject(menu), undo_(menu->addAction("&Undo")), redo_(menu->addAction("&Redo")) {
    undo_->setObjectName("EditUndo");
    redo_->setObjectName("EditRedo");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(undo_, &QAction::triggered, this, std::move(undo));
    connect(redo_, &QAction::triggered, this, std::move(redo));
    show({}, {});
}

void UndoMenu::show(const std::string& undoStep, const std::string& redoStep) {
    // "&&" shows a step name's own '&' as it is.
    auto caption = [](const char* verb, const std::string& step) {
        return QString::fromStdString(undoCaption(verb, step)).replace("&", "&&");
    };
    undo_->setText(caption("Undo", undoStep).replace(0, 4, "&Undo"));
    redo_->setText(caption("Redo", redoStep).replace(0, 4, "&Redo"));
    undo_->setEnabled(!undoStep.empty());
    redo_->setEnabled(!redoStep.empty());
}

} // namespace desktop
