#pragma once

#include <QString>

namespace quillon {

// A program of ours that comes with quillon: installed in ../libexec/quillon/ beside the
// program's folder, or (in a build tree) beside the program itself. "" when there is none.
QString FindCompanionProgram(const QString& name);

// A library of ours that the program loads when first needed (fileName: "libquillon-x.so"),
// installed in ../lib/quillon/plugins/ beside the program's folder or (in a build tree) beside
// the program. Loaded with all its symbols resolved and never unloaded, since what it makes lives
// until the program ends. The address of `symbol`, or nullptr with `error` set.
void* ResolveInPluginLibrary(const QString& fileName, const char* symbol, QString& error);

} // namespace quillon
