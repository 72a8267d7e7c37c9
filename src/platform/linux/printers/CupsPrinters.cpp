#include "platform/linux/printers/CupsPrinters.h"

#include "platform/linux/printers/CupsLibrary.h"

namespace quillon {

namespace {

// The destinations of one cupsGetDests2 call, freed when it goes out of scope; none when
// libcups is missing.
class CupsDestinations {
public:
    explicit CupsDestinations(const CupsLibrary& cups) : cups_(cups)
    {
        if (cups_.IsLoaded())
            count_ = cups_.getDests2(CUPS_HTTP_DEFAULT, &dests_);
    }
    ~CupsDestinations()
    {
        if (cups_.IsLoaded())
            cups_.freeDests(count_, dests_);
    }
    CupsDestinations(const CupsDestinations&) = delete;
    CupsDestinations& operator=(const CupsDestinations&) = delete;

    cups_dest_t* begin() const { return dests_; }
    cups_dest_t* end() const { return dests_ + count_; }

    bool save() const
    {
        return cups_.IsLoaded() && cups_.setDests2(CUPS_HTTP_DEFAULT, count_, dests_) == 0;
    }

private:
    const CupsLibrary& cups_;
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

QString displayName(const cups_dest_t& dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance != nullptr)
        name += u'/' + QString::fromUtf8(dest.instance);
    return name;
}

} // namespace

CupsPrinters::CupsPrinters(const CupsLibrary& library) : library_(&library)
{
}

const CupsLibrary& CupsPrinters::Library() const
{
    return library_ != nullptr ? *library_ : CupsLibrary::System();
}

QList<PrinterInfo> CupsPrinters::InstalledPrinters() const
{
    const CupsLibrary& cups = Library();
    const auto option = [&cups](const cups_dest_t& dest, const char* name) {
        return QString::fromUtf8(cups.getOption(name, dest.num_options, dest.options));
    };
    QList<PrinterInfo> printers;
    for (const cups_dest_t& dest : CupsDestinations(cups)) {
        const QString name = displayName(dest);
        printers.append(
            {name, name, option(dest, "printer-make-and-model"), option(dest, "device-uri")});
    }
    return printers;
}

QString CupsPrinters::DefaultPrinter() const
{
    for (const cups_dest_t& dest : CupsDestinations(Library())) {
        if (dest.is_default)
            return displayName(dest);
    }
    return {};
}

bool CupsPrinters::MakeDefault(const PrinterInfo& printer)
{
    const CupsDestinations dests(Library());
    bool found = false;
    // Names are compared exactly, with case, although CUPS itself would not mind the case.
    for (cups_dest_t& dest : dests) {
        dest.is_default = displayName(dest) == printer.name ? 1 : 0;
        found = found || dest.is_default;
    }
    return found && dests.save();
}

} // namespace quillon
