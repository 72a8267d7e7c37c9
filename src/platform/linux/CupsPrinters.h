#pragma once

#include "platform/Printers.h"

namespace quillon {

// The printers are CUPS destinations as libcups lists them for this user (including the
// user's lpoptions); an instance is named "queue/instance" as lpstat and lpoptions name it.
// The server is the one libcups picks (CUPS_SERVER, client.conf, the local scheduler).
class CupsPrinters : public Printers {
public:
    QList<PrinterInfo> InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    // Marks the destination as default and saves the destinations the way `lpoptions -d` does,
    // in ~/.cups/lpoptions (lpoptions in the CUPS server root when there is no home folder).
    bool MakeDefault(const PrinterInfo& printer) override;
};

} // namespace quillon
