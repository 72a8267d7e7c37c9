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
QString AdapterSection(const QString& deviceId); // "Device" + the text, as the activation names it

// One entry by its section name, whether or not `Devices` counts it (absent keys empty).
AdapterEntry ReadAdapterEntry(const IniFile& ini, const QString& section);

// Reads `Devices` of "Settings" (default 0) and the entries 0 .. Devices-1 (absent keys empty).
QList<AdapterEntry> ReadAdapterTable(const IniFile& ini);
// Erases Device0 .. Device<old Devices> (n + 1 sections), writes the entries in order and
// `Devices` = their count.
void WriteAdapterTable(IniFile& ini, const QList<AdapterEntry>& entries);

} // namespace quillon
