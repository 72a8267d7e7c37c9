/*
 * Loads the CUPS client library at run time and looks up the functions needed from it. A failed
 * load raises no error, so callers have to ask IsLoaded before they use the pointers.
 */
#include "platform/linux/printers/CupsLibrary.h"

#include <QLibrary>

namespace quillon {

namespace {

// resolve returns null for a missing symbol, and a single null makes IsLoaded false.
template<typename Function> void Resolve(QLibrary& library, const char* symbol, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(symbol));
}

} // namespace

CupsLibrary::CupsLibrary(const QString& name, int majorVersion)
{
    // Never unloaded: libcups keeps per-thread state and atexit handlers of its own.
    QLibrary library(name, majorVersion);
    if (!library.load())
        return;
    Resolve(library, "cupsGetDests2", getDests2);
    Resolve(library, "cupsSetDests2", setDests2);
    Resolve(library, "cupsFreeDests", freeDests);
    Resolve(library, "cupsGetOption", getOption);
}

const CupsLibrary& CupsLibrary::System()
{
    // Loaded once, on first use, and then shared; a failed load is not tried again.
    static const CupsLibrary library(QStringLiteral("cups"), 2);
    return library;
}

bool CupsLibrary::IsLoaded() const
{
    return getDests2 != nullptr && setDests2 != nullptr && freeDests != nullptr
        && getOption != nullptr;
}

} // namespace quillon
