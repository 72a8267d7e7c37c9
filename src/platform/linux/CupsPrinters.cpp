#include "platform/linux/CupsPrinters.h"

#include <cups/cups.h>

namespace quillon {

namespace {

// The destinations of one cupsGetDests2 call, freed when it goes out of scope.
class CupsDestinations {
public:
    CupsDestinations()
        : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_))
    {
    }
    ~CupsDestinations() { cupsFreeDests(count_, dests_); }
    CupsDestinations(const CupsDestinations&) = delete;
    CupsDestinations& operator=(const CupsDestinations&) = delete;

    cups_dest_t* begin() const { return dests_; }
    // Hands out writable elements even from a const object; MakeDefault relies on this to set the
    // flags.
    cups_dest_t* end() const { return dests_ + count_; }

    bool save() const { return cupsSetDests2(CUPS_HTTP_DEFAULT, count_, dests_) == 0; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// Queue "office" with instance "draft" becomes "office/draft"; without an instance it is just
// "office".
QString displayName(const cups_dest_t& dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance != nullptr)
        name += u'/' + QString::fromUtf8(dest.instance);
    return name;
}

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

} // namespace

QList<PrinterInfo> CupsPrinters::InstalledPrinters() const
{
    QList<PrinterInfo> printers;
    for (const cups_dest_t& dest : CupsDestinations()) {
        const QString name = displayName(dest);
        printers.append({name, name, option(dest, "printer-make-and-model"), option(dest, "device-uri")});
    }
    return printers;
}

QString CupsPrinters::DefaultPrinter() const
{
    for (const cups_dest_t& dest : CupsDestinations()) {
        if (dest.is_default)
            return displayName(dest);
    }
    return {};
}

bool CupsPrinters::MakeDefault(const PrinterInfo& printer)
{
    const CupsDestinations dests;
    bool found = false;
    // Names are compared exactly, with case, although CUPS itself would not mind the case.
    for (cups_dest_t& dest : dests) {
        dest.is_default = displayName(dest) == printer.name ? 1 : 0;
        found = found || dest.is_default;
    }
    return found && dests.save();
}

} // namespace quillon
