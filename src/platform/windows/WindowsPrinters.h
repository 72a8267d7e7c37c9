#pragma once

#include "platform/Printers.h"

namespace quillon {

// The print spooler's printers (EnumPrintersW, level 2) and the user's default printer.
class WindowsPrinters : public Printers {
public:
    // Local and connected printers; device is the printer's name.
    QList<PrinterInfo> InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    // SetDefaultPrinterW, which writes the user's "device" entry of section "windows" and tells
    // every window of the change.
    bool MakeDefault(const PrinterInfo& printer) override;
};

} // namespace quillon
