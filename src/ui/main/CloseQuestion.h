#pragma once

class QWidget;

namespace quillon {

// The one-time question of the close box: true when the user chose to minimise.
bool AskMinimizeOrExit(QWidget* parent);

} // namespace quillon
