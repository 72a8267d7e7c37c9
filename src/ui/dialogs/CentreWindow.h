#pragma once

class QWidget;

namespace quillon {

// Moves the window so that its centre lies on the centre of `over` when that is shown, else on
// the centre of the window's screen.
void CentreWindow(QWidget& window, const QWidget* over);

} // namespace quillon
