#include "window_placement.h"

#include <qcustomplot.h>

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace desktop {

namespace {

// The frame of a window not yet shown is taken as a usual title bar and border.
constexpr int FRAME_SIDE = 2;
constexpr int FRAME_TOP = 30;

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

QMargins frameMargins(const QWidget* window) {
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry(), inner = window->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    return {FRAME_SIDE, FRAME_TOP, FRAME_SIDE, FRAME_SIDE};
}

QSize frameExtra(const QWidget* window) {
    const QMargins m = frameMargins(window);
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// Puts the window's frame, not its client area, at `topLeft`. Before the window is shown its
// frame is not known yet: the native window is told to place its frame there, as the window
// manager then does.
void moveFrame(QWidget* window, QPoint topLeft) {
    window->move(topLeft);
    if (window->isVisible())
        return;
    window->winId(); // makes the native window
    if (QWindow* handle = window->windowHandle())
        handle->setFramePosition(topLeft);
}

int hiddenArea(const QRect& window, const QRect& other) {
    const QRect common = window.intersected(other);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

} // namespace

namespace {

// Shrinks `window` (its frame included) to the free area of its screen. The size is settled
// before the window is placed: resizing a native window later undoes the placing by its frame.
QSize fitSize(QWidget* window) {
    const QSize most = availableArea(window).size() - frameExtra(window);
    // The layout's minimum as it stands when the window is shown. One larger than the screen (a
    // wide panel at a large scale) is lowered to it: otherwise the window grows past the screen
    // when shown and the window manager moves its title bar off the screen.
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize least = window->minimumSize();
    if (least.width() > most.width() || least.height() > most.height())
        window->setMinimumSize(least.boundedTo(most));
    const QSize size = window->size().boundedTo(most).expandedTo(window->minimumSizeHint().boundedTo(most));
    window->resize(size);
    return size;
}

} // namespace

void fitToScreen(QWidget* window) {
    const QRect area = availableArea(window);
    const QSize extra = frameExtra(window);
    const QSize size = fitSize(window);
    QRect frame(window->isVisible() ? window->frameGeometry().topLeft() : window->pos(), size + extra);
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    moveFrame(window, frame.topLeft());
}

QRect besidePlacement(const QRect& screen, const QRect& main, const QRect& frame,
                      const std::vector<QRect>& keepVisible, QSize least, const QRect& thenVisible) {
    const auto left = [&](int x) {
        return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - frame.width() + 1));
    };
    const auto top = [&](int y) {
        return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - frame.height() + 1));
    };
    QRect placed = frame;
    placed.moveTop(top(main.top()));
    if (main.right() + frame.width() <= screen.right()) {
        placed.moveLeft(main.right() + 1);
        return placed;
    }
    if (main.left() - frame.width() >= screen.left()) {
        placed.moveLeft(main.left() - frame.width());
        return placed;
    }
    // No room beside it: the place that hides the least of what must stay in view, then the
    // largest, then the one that hides the least of `thenVisible` (the main window's title and
    // menu bars), then of the main window; the first one on a tie.
    using Hidden = std::tuple<long long, long long, long long, long long>;
    const auto hidden = [&](const QRect& candidate) {
        long long kept = 0;
        for (const QRect& r : keepVisible)
            kept += hiddenArea(candidate, r);
        const long long area = static_cast<long long>(candidate.width()) * candidate.height();
        return Hidden{kept, -area, hiddenArea(candidate, thenVisible), hiddenArea(candidate, main)};
    };
    const int lefts[] = {left(screen.right() - frame.width() + 1), left(screen.left()), left(main.left()),
                         left(main.right() - frame.width() + 1)};
    const int tops[] = {top(main.top()), top(screen.bottom() - frame.height() + 1), top(screen.top())};
    std::optional<Hidden> leastHidden;
    const auto consider = [&](const QRect& candidate) {
        const Hidden h = hidden(candidate);
        if (!leastHidden || h < *leastHidden) {
            leastHidden = h;
            placed = candidate;
        }
    };
    // Given its least size, the window may also give up the sides that cover what must stay in
    // view, one such rectangle after the other.
    const std::function<void(const QRect&, std::size_t)> cutOff = [&](const QRect& candidate,
                                                                      std::size_t from) {
        for (std::size_t i = from; i < keepVisible.size(); ++i) {
            const QRect& r = keepVisible[i];
            if (!candidate.intersects(r))
                continue;
            const QRect cuts[] = {QRect(QPoint(r.right() + 1, candidate.top()), candidate.bottomRight()),
                                  QRect(candidate.topLeft(), QPoint(r.left() - 1, candidate.bottom())),
                                  QRect(QPoint(candidate.left(), r.bottom() + 1), candidate.bottomRight()),
                                  QRect(candidate.topLeft(), QPoint(candidate.right(), r.top() - 1))};
            for (const QRect& cut : cuts)
                if (!cut.isEmpty() && cut.width() >= least.width() && cut.height() >= least.height()) {
                    consider(cut);
                    cutOff(cut, i + 1);
                }
        }
    };
    for (const int y : tops)
        for (const int x : lefts) {
            const QRect candidate(QPoint(x, y), frame.size());
            consider(candidate);
            if (least.isValid())
                cutOff(candidate, 0);
        }
    return placed;
}

void placeBeside(QWidget* window, const QWidget* mainWindow, const std::vector<QRect>& keepVisible) {
    if (!mainWindow) {
        fitToScreen(window);
        return;
    }
    fitSize(window);
    const QSize extra = frameExtra(window);
    const QRect frame(QPoint(0, 0), window->size() + extra);
    const QRect main = mainWindow->isVisible() ? mainWindow->frameGeometry() : mainWindow->geometry();
    // The title bar and the menu bar of the main window stay in view where they can.
    QRect bars(main.topLeft(), QSize(main.width(), mainWindow->geometry().top() - main.top()));
    if (const auto* mw = qobject_cast<const QMainWindow*>(mainWindow); mw && mw->menuWidget())
        bars = bars.united(screenRect(mw->menuWidget()));
    // Narrowed by an eighth of its size at most and never below its preferred size, so that
    // nothing in it is cut, text that appears later included.
    const QSize least =
        (window->size() * 7 / 8).expandedTo(window->sizeHint()).expandedTo(window->minimumSize()) + extra;
    const QRect placed = besidePlacement(availableArea(window), main, frame, keepVisible, least, bars);
    if (placed.size() != frame.size())
        window->resize(placed.size() - extra);
    moveFrame(window, placed.topLeft());
}

QRect screenRect(const QWidget* widget) {
    if (!widget || !widget->isVisible())
        return {};
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

QRect legendRect(const QCustomPlot* plot) {
    if (!plot || !plot->isVisible() || !plot->legend || !plot->legend->visible())
        return {};
    const QRect legend = plot->legend->outerRect();
    return {plot->mapToGlobal(legend.topLeft()), legend.size()};
}

} // namespace desktop
