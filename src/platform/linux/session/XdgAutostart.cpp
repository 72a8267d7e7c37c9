#include "platform/linux/session/XdgAutostart.h"

#include "files/FileReplacement.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quillon {

namespace {

// Characters for which the Desktop Entry rules require an argument to be quoted.
const QString ReservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

QString quotedArgument(const QString& argument)
{
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || ReservedCharacters.contains(c);
    if (!needsQuotes)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// The escapes of a string value: backslashes, line breaks and tabs.
QString escapedString(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
        && !name.contains(QChar(0));
}

QString defaultConfigHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base-directory rules ignore a relative value.
    if (QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

XdgAutostart::XdgAutostart(QString configHome) : configHome_(std::move(configHome))
{
}

QString XdgAutostart::execValue(const QString& programPath, const QString& suffix)
{
    // The string escapes apply after the quoting; a literal percent sign is doubled so that it
    // is not read as a field code.
    QString command = escapedString(quotedArgument(programPath) + suffix);
    return command.replace(u'%', QStringLiteral("%%"));
}

QString XdgAutostart::autostartFolder() const
{
    return (configHome_.isEmpty() ? defaultConfigHome() : configHome_)
        + QStringLiteral("/autostart");
}

bool XdgAutostart::SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                                const QString& suffix)
{
    if (!isPlainFileName(valueName))
        return false;
    const QString folder = autostartFolder();
    const QString entryPath = folder + u'/' + valueName + QStringLiteral(".desktop");

    if (!enable) {
        if (::unlink(QFile::encodeName(entryPath).constData()) != 0 && errno != ENOENT
            && errno != ENOTDIR)
            throw PlatformError(QStringLiteral("Unable to remove %1: %2")
                                    .arg(entryPath, QString::fromLocal8Bit(std::strerror(errno)))
                                    .toStdString());
        return true;
    }

    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(escapedString(valueName), execValue(programPath, suffix));
    if (const FileOutcome written = ReplaceOwnFile(entryPath, entry.toUtf8()); !written.ok())
        throw PlatformError(QStringLiteral("Unable to write to %1: %2")
                                .arg(entryPath, written.reason)
                                .toStdString());
    return true;
}

} // namespace quillon
