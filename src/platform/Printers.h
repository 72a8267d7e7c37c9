#pragma once

#include <QList>
#include <QString>

namespace quillon {

struct PrinterInfo {
    QString name; // as the printing system lists it
    QString device;
    QString driver;
    QString port;
};

class Printers {
public:
    virtual ~Printers() = default;
    // Local and connected printers, in the printing system's order.
    virtual QList<PrinterInfo> InstalledPrinters() const = 0;
    // The user's default printer's name, "" when there is none.
    virtual QString DefaultPrinter() const = 0;
    // Makes this printer the user's default (what `lpoptions -d` does); false on failure.
    virtual bool MakeDefault(const PrinterInfo& printer) = 0;
};

} // namespace quillon
