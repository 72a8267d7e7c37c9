#pragma once

class QWidget;

namespace quillon {

// Restores the window when it is minimised and brings it to the front; true when it is the
// active window afterwards. Calling it again on a window in front changes nothing.
bool ForceForegroundWindow(QWidget& window);

} // namespace quillon
