/*
 * Both functions look relative to the folder of the running executable: the installed place is
 * tried first and the program's own folder second, so an installed copy wins over one lying beside
 * the program.
 */
#include "platform/CompanionProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace quillon {

QString FindCompanionProgram(const QString& bareName)
{
#ifdef _WIN32
    const QString name = bareName + QStringLiteral(".exe");
#else
    const QString& name = bareName;
#endif
    const QString programFolder = QCoreApplication::applicationDirPath();
    // For a program in /opt/q/bin the first candidate is /opt/q/libexec/quillon/NAME and the
    // second /opt/q/bin/NAME. A file that is there but not executable is passed over.
    for (const QString& candidate :
         {QDir::cleanPath(programFolder + QStringLiteral("/../libexec/quillon/") + name),
          QDir(programFolder).filePath(name)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return QString();
}

void* ResolveInPluginLibrary(const QString& fileName, const char* symbol, QString& error)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/../lib/quillon/plugins/") + fileName);
    // Only existence decides the path: an installed library that fails to load is reported in
    // error, without trying the other folder.
    QLibrary library(QFileInfo::exists(installed) ? installed
                                                  : QDir(programFolder).filePath(fileName));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    void* address = reinterpret_cast<void*>(library.resolve(symbol));
    // error is written on failure only, so callers must test the address.
    if (address == nullptr)
        error = library.errorString();
    return address;
}

} // namespace quillon
