#pragma once

namespace quillon {

// Neither DISPLAY nor WAYLAND_DISPLAY is set: no window can be shown to anybody.
bool DisplayIsMissing();
// QT_QPA_PLATFORM asks for the offscreen platform.
bool OffscreenIsAsked();

// Where no display can be opened or the offscreen platform is asked for, selects the offscreen
// platform, so that making the QApplication never aborts, and returns true: the program then runs
// without anybody to see or click its windows. Must run before the QApplication is made.
bool PrepareHeadlessDisplay();

} // namespace quillon
