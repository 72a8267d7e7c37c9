#include "platform/CompanionProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillon {

QString FindCompanionProgram(const QString& bareName)
{
#ifdef _WIN32
    const QString name = bareName + QStringLiteral(".exe");
#else
    const QString& name = bareName;
#endif
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {QDir::cleanPath(programFolder + QStringLiteral("/../libexec/quillon/") + name),
          QDir(programFolder).filePath(name)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return QString();
}

} // namespace quillon
