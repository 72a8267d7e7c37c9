#pragma once

#include <QList>
#include <QString>

namespace quillon {

class IniFile;

// One remembered adapter: section "Device" + position, written only by the adapter refresh.
struct AdapterEntry {
    QString caption;
    QString macAddress;
    QString serviceName;
    QString settingId;
};

QString AdapterSection(int position); // "Device" + position

// Reads `Devices` of "Settings" (default 0) and the entries 0 .. Devices-1 (absent keys empty).
QList<AdapterEntry> ReadAdapterTable(const IniFile& ini);
// Erases Device0 .. Device<old Devices> (n + 1 sections), writes the entries in order and
// `Devices` = their count.
void WriteAdapterTable(IniFile& ini, const QList<AdapterEntry>& entries);

} // namespace quillon
