#pragma once

#include <functional>

class QWidget;

namespace quillon {

// Runs `work` once, on the turn of the event loop right after the window's first paint: work
// that the first paint does not need then neither holds back the window's map request (which
// goes out when the event loop next waits) nor its first picture. A window that is never
// painted (started minimised by the window manager) gets the work after a second.
void RunAfterFirstPaint(QWidget& window, std::function<void()> work);

} // namespace quillon
