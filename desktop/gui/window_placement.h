#pragma once
// Windows that open on the screen: every window is placed by its frame (title bar included)
// inside the screen's free area and never opens larger than it (a 1280 x 800 screen included, at
// any scale). A secondary window goes beside the main window; where there is no room beside it,
// it opens where it hides the least: off the parts of the main window that must stay in view (a
// spectrum list, a legend), over the chart.
#include <QRect>
#include <QSize>

#include <vector>

class QCustomPlot;
class QWidget;

namespace desktop {

// Shrinks `window` (its frame included) to the free area of its screen and moves its frame inside.
void fitToScreen(QWidget* window);
// Fits `window` and places it beside `mainWindow`, keeping the screen rectangles `keepVisible`
// (global coordinates) in view where it can, narrowing the window by up to an eighth if that
// is what it takes, and then the main window's title and menu bars.
void placeBeside(QWidget* window, const QWidget* mainWindow, const std::vector<QRect>& keepVisible = {});

// The frame for a window of frame size `frame` on the free screen area `screen`, beside a main
// window's frame `main`: to its right, else to its left, else at the place inside the screen that
// covers the least of `keepVisible`, then of `thenVisible`, then of the main window. Given the
// window's least frame size `least`, a window that would still cover some of `keepVisible` gives
// up the side that covers it, as far as `least` allows.
QRect besidePlacement(const QRect& screen, const QRect& main, const QRect& frame,
                      const std::vector<QRect>& keepVisible = {}, QSize least = {},
                      const QRect& thenVisible = {});

// Screen rectangles of what must stay in view: a widget, and the legend of a chart (empty while
// the widget or the legend is hidden).
QRect screenRect(const QWidget* widget);
QRect legendRect(const QCustomPlot* plot);

} // namespace desktop
