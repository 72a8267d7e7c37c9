#pragma once

#include <QString>

namespace quillon {

// A program of ours that comes with quillon: installed in ../libexec/quillon/ beside the
// program's folder, or (in a build tree) beside the program itself. "" when there is none.
QString FindCompanionProgram(const QString& name);

} // namespace quillon
