#pragma once

#include <QString>

namespace quillon {

// The version the status bar and the Info window show; it is set once, in the project's
// CMakeLists.txt.
QString ProgramVersion();

} // namespace quillon
