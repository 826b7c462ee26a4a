#pragma once
// Windows that fit the screen and secondary windows beside the main window: a window never
// opens larger than the screen's free area (a 1280 x 800 screen included), and a secondary
// window goes to the right of the main window, else to its left, else to the screen's right
// edge, so that it covers as little as possible of the chart the user works on.
class QWidget;
class QRect;

namespace desktop {

// Shrinks `window` (its frame included) to the free area of its screen and moves it inside.
void fitToScreen(QWidget* window);
// Fits `window` and places it beside `mainWindow`.
void placeBeside(QWidget* window, const QWidget* mainWindow);
// The placement on a free screen area `screen` for a window of frame size `frame` beside a main
// window's frame `main`: the top-left corner of the window's frame.
QRect besidePlacement(const QRect& screen, const QRect& main, const QRect& frame);

} // namespace desktop
