#pragma once

#include "platform/Printers.h"

namespace quillon {

class CupsLibrary;

// The printers are CUPS destinations as libcups lists them for this user (including the
// user's lpoptions); an instance is named "queue/instance" as lpstat and lpoptions name it.
// The server is the one libcups picks (CUPS_SERVER, client.conf, the local scheduler).
// Without libcups there are no printers.
class CupsPrinters : public Printers {
public:
    // The system's libcups, loaded when printers are first asked for.
    CupsPrinters() = default;
    explicit CupsPrinters(const CupsLibrary& library);

    QList<PrinterInfo> InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    // Marks the destination as default and saves the destinations the way `lpoptions -d` does,
    // in ~/.cups/lpoptions (lpoptions in the CUPS server root when there is no home folder).
    bool MakeDefault(const PrinterInfo& printer) override;

private:
    const CupsLibrary& Library() const;

    const CupsLibrary* library_ = nullptr;
};

} // namespace quillon
