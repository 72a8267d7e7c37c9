/*
 * Lists the installed printers and reads or sets the default one. Both queries call the spooler
 * twice, first for the size and then for the data; a failure at either step reads as no printers
 * or an empty name.
 */
#include "platform/windows/WindowsPrinters.h"

#include <windows.h>

#include <winspool.h>

#include <vector>

namespace quillon {

namespace {

QString TextOf(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

QList<PrinterInfo> WindowsPrinters::InstalledPrinters() const
{
    constexpr DWORD kWhich = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD bytes = 0;
    DWORD count = 0;
    EnumPrintersW(kWhich, nullptr, 2, nullptr, 0, &bytes, &count);
    if (bytes == 0)
        return {};
    std::vector<BYTE> buffer(bytes);
    if (!EnumPrintersW(kWhich, nullptr, 2, buffer.data(), bytes, &bytes, &count))
        return {};
    // The strings of these records lie in the same buffer, so TextOf copies them before it goes.
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    QList<PrinterInfo> list;
    for (DWORD i = 0; i < count; ++i) {
        const QString name = TextOf(printers[i].pPrinterName);
        // The printer's name fills the first two fields, name and device.
        list.append({name, name, TextOf(printers[i].pDriverName), TextOf(printers[i].pPortName)});
    }
    return list;
}

QString WindowsPrinters::DefaultPrinter() const
{
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0)
        return {};
    // The reported length includes the terminating zero, so the text can be read without a length.
    std::vector<wchar_t> name(length, L'\0');
    if (!GetDefaultPrinterW(name.data(), &length))
        return {};
    return QString::fromWCharArray(name.data());
}

bool WindowsPrinters::MakeDefault(const PrinterInfo& printer)
{
    return SetDefaultPrinterW(reinterpret_cast<LPCWSTR>(printer.name.utf16())) != FALSE;
}

} // namespace quillon
