#pragma once
// The mouse wheel changes a spin box, combo box or slider only while it has the keyboard focus.
// Otherwise the wheel scrolls the panel under the mouse, so that scrolling through a panel of
// settings never edits the settings it passes over.

namespace desktop {

// Installs the guard on the running application, once; later calls do nothing.
void guardWheelOnInputs();

} // namespace desktop
