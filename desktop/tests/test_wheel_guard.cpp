// The wheel over a value input without keyboard focus scrolls the panel and leaves the value.
#include "gui_application.h"
#include "wheel_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using desktop::testing::guiApplication;

namespace {

// Three notches down over the middle of `target`, as from the mouse. The test owns the mouse: Qt's
// own default device would outlive the platform at the program's exit.
void wheelDown(QWidget* target) {
    static const auto mouse = std::make_unique<QPointingDevice>(
        "test mouse", 1, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
        QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 1, 3);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, mouse.get());
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

TEST(WheelGuard, InputsWithoutFocusLetThePanelScroll) {
    guiApplication();
    desktop::guardWheelOnInputs();
    desktop::guardWheelOnInputs(); // a second call adds no second guard

    QScrollArea area;
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* spin = new QSpinBox;
    spin->setRange(0, 90);
    spin->setValue(5);
    auto* combo = new QComboBox;
    combo->addItems({"a", "b", "c"});
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 10);
    slider->setValue(5);
    layout->addWidget(spin);
    layout->addWidget(combo);
    layout->addWidget(slider);
    layout->addSpacing(2000);
    area.setWidget(panel);
    area.resize(200, 150);
    area.show();
    panel->adjustSize();

    for (QWidget* input : std::initializer_list<QWidget*>{spin, combo, slider}) {
        EXPECT_EQ(input->focusPolicy(), Qt::StrongFocus) << "the wheel hands out no focus";
        const int scrolled = area.verticalScrollBar()->value();
        wheelDown(input);
        EXPECT_GT(area.verticalScrollBar()->value(), scrolled) << input->metaObject()->className();
        area.verticalScrollBar()->setValue(0);
    }
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(slider->value(), 5);

    // With the keyboard focus the wheel steps the value as usual.
    area.activateWindow();
    QApplication::setActiveWindow(&area);
    spin->setFocus();
    if (!spin->hasFocus())
        GTEST_SKIP() << "this platform gives no keyboard focus";
    wheelDown(spin);
    EXPECT_EQ(spin->value(), 2);
}
