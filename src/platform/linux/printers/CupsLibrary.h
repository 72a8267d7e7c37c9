#pragma once

#include <cups/cups.h>

#include <QString>

namespace quillon {

// The few libcups functions the printers need, resolved when printers are first asked for:
// linking libcups would load it and its TLS, Kerberos and Avahi libraries at every start,
// although most runs never touch a printer. Without the library every function is null.
class CupsLibrary {
public:
    // Loads the library of this name and major version; see IsLoaded for the outcome.
    CupsLibrary(const QString& name, int majorVersion);

    // The system's libcups, loaded on the first call and kept for the rest of the run.
    static const CupsLibrary& System();

    // All functions were found.
    bool IsLoaded() const;

    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsSetDests2) setDests2 = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
};

} // namespace quillon
