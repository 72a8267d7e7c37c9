#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace quillon {

class IniFile;

// One remembered adapter: section "Device" + position, written only by the adapter refresh.
struct AdapterEntry {
    QString caption;
    QString macAddress;
    QString serviceName;
    QString settingId;
};

// The caption an adapter is remembered by, as the Windows service writes its own: its number in
// eight digits and its model, "[00000007] Intel(R) Ethernet".
QString AdapterCaption(std::uint32_t index, const QString& description);
// The caption without that bracketed number, as the adapter list shows it.
QString CaptionWithoutIndex(const QString& caption);

QString AdapterSection(int position); // "Device" + position
QString AdapterSection(const QString& deviceId); // "Device" + the text, as the activation names it

// One entry by its section name, whether or not `Devices` counts it (absent keys empty).
AdapterEntry ReadAdapterEntry(const IniFile& ini, const QString& section);

// Reads `Devices` of "Settings" (default 0) and the entries 0 .. Devices-1 (absent keys empty).
QList<AdapterEntry> ReadAdapterTable(const IniFile& ini);
// Erases Device0 .. Device<old Devices> (n + 1 sections), writes the entries in order and
// `Devices` = their count.
void WriteAdapterTable(IniFile& ini, const QList<AdapterEntry>& entries);

} // namespace quillon
