/*
 * Builds the text shown when reading an adapter fails: a heading, the name of the exception's
 * class, its own message and a translated hint, each apart from the next by a line break.
 */
#include "ui/main/AdapterErrorMessage.h"

#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"

namespace quillon {

namespace {

const QString kLineBreak = QStringLiteral("\n\r");

// The run-time type decides, so callers can pass a caught std::exception by reference; a type not
// tested for here is named Exception.
QString ErrorClassName(const std::exception& error)
{
    if (dynamic_cast<const SnapshotError*>(&error) != nullptr) {
        return QStringLiteral("SnapshotError");
    }
    if (dynamic_cast<const PlatformError*>(&error) != nullptr) {
        return QStringLiteral("PlatformError");
    }
    if (dynamic_cast<const IniWriteError*>(&error) != nullptr) {
        return QStringLiteral("IniWriteError");
    }
    return QStringLiteral("Exception");
}

} // namespace

QString AdapterErrorMessage(const std::exception& error)
{
    // The hint is used without its first four characters.
    return QStringLiteral("Exception-Error") + kLineBreak + ErrorClassName(error) + kLineBreak
        + QString::fromUtf8(error.what()) + kLineBreak + kLineBreak
        + LangText(Text::NoAdapterFound).mid(4) + QStringLiteral(" (?)");
}

} // namespace quillon
