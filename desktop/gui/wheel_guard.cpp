#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace desktop {

namespace {

bool isValueInput(const QObject* object) {
    return qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object) ||
           qobject_cast<const QAbstractSlider*>(object);
}

// A scroll bar is a slider too, but the wheel is what it is there for.
bool isScrollBar(const QObject* object) {
    return object->inherits("QScrollBar");
}

class WheelGuard : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || !isValueInput(watched) || isScrollBar(watched))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            // The wheel must not hand out the focus that would let it edit the value.
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        if (widget->hasFocus())
            return false;
        scrollPanel(widget, static_cast<QWheelEvent*>(event));
        return true;
    }

  private:
    // The wheel goes to the nearest scrolling panel that holds the input, as if it had been
    // turned over an empty place of that panel.
    static void scrollPanel(QWidget* input, QWheelEvent* wheel) {
        QWidget* parent = input->parentWidget();
        while (parent && !qobject_cast<QAbstractScrollArea*>(parent))
            parent = parent->parentWidget();
        auto* area = qobject_cast<QAbstractScrollArea*>(parent);
        if (!area) {
            wheel->ignore();
            return;
        }
        QWidget* viewport = area->viewport();
        const QPointF at = input->mapTo(viewport, wheel->position().toPoint());
        QWheelEvent moved(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                          wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                          wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &moved);
        wheel->accept();
    }
};

} // namespace

void guardWheelOnInputs() {
    static QPointer<WheelGuard> guard;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace desktop
