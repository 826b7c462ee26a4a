#include "command_start.h"

#include "vector_state.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace desktop {

namespace {

bool startsCommands(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Drop:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

class CommandStart : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (startsCommands(event->type()))
            cleanVectorState();
        return false;
    }
};

} // namespace

void cleanVectorsBeforeCommands() {
    static QPointer<CommandStart> hook;
    if (hook || !qApp)
        return;
    hook = new CommandStart(qApp);
    qApp->installEventFilter(hook);
}

} // namespace desktop
