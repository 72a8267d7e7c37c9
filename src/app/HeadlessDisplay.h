#pragma once

namespace quillon {

// Where no display can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set) or the offscreen
// platform is asked for, selects the offscreen platform, so that making the QApplication never
// aborts, and returns true: the program then runs without anybody to see or click its windows.
// Must run before the QApplication is made.
bool PrepareHeadlessDisplay();

} // namespace quillon
