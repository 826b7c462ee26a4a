#include "window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace desktop {

namespace {

// The frame of a window not yet shown is taken as its size plus a usual title bar and border.
constexpr int FRAME_SIDE = 2;
constexpr int FRAME_TOP = 30;

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

QSize frameExtra(const QWidget* window) {
    if (window->isVisible())
        return window->frameGeometry().size() - window->geometry().size();
    return {2 * FRAME_SIDE, FRAME_TOP + FRAME_SIDE};
}

} // namespace

void fitToScreen(QWidget* window) {
    const QRect area = availableArea(window);
    const QSize extra = frameExtra(window);
    const QSize most = area.size() - extra;
    const QSize size = window->size().boundedTo(most).expandedTo(window->minimumSizeHint().boundedTo(most));
    window->resize(size);
    QRect frame(window->pos(), size + extra);
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}

QRect besidePlacement(const QRect& screen, const QRect& main, const QRect& frame) {
    QRect placed = frame;
    placed.moveTop(
        std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() - frame.height() + 1)));
    if (main.right() + frame.width() <= screen.right())
        placed.moveLeft(main.right() + 1);
    else if (main.left() - frame.width() >= screen.left())
        placed.moveLeft(main.left() - frame.width());
    else
        placed.moveLeft(std::max(screen.left(), screen.right() - frame.width() + 1));
    return placed;
}

void placeBeside(QWidget* window, const QWidget* mainWindow) {
    fitToScreen(window);
    if (!mainWindow)
        return;
    const QSize extra = frameExtra(window);
    const QRect frame(QPoint(0, 0), window->size() + extra);
    const QRect main = mainWindow->isVisible() ? mainWindow->frameGeometry() : mainWindow->geometry();
    window->move(besidePlacement(availableArea(window), main, frame).topLeft());
}

} // namespace desktop
