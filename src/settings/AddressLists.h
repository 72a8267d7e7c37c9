#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillon {

class IniFile;

// The stored form of a profile's address lists: every entry ends with "|", the fields of an
// entry (address, and in IPList its mask) are separated by ":".
QStringList StoredEntries(const QString& value);
QStringList StoredFields(const QString& entry);
// The inverse of the two, taking the entries and fields as they are, without quotes.
QString StoredValue(const QStringList& entries);
QString StoredEntry(const QStringList& fields);

// The four address lists of a profile section, each entry split into its fields (address, and
// for IPList its mask) as stored.
enum class AddressList { IP, Gateway, DNS, WINS };
// The list's key in a profile section ("IPList", ...).
QString AddressListKey(AddressList list);
QList<QStringList> ReadAddressList(const IniFile& ini, const QString& section, AddressList list);
// Replaces one list whole; a field that holds a blank, a control character, a double quote or a
// colon is written in double quotes.
void WriteAddressList(IniFile& ini, const QString& section, AddressList list,
                      const QList<QStringList>& entries);

// The IPv6 lists of a profile section ("IPv6List", "IPv6DNSList"), each entry a single field:
// an IPv6 address holds the colons that separate the IPv4 lists' fields.
enum class Ipv6List { Addresses, DnsServers };
QStringList ReadIpv6List(const IniFile& ini, const QString& section, Ipv6List list);
// Replaces one list whole; an empty list is written only where the section has its key, so
// that a profile that never used IPv6 stays as it was.
void WriteIpv6List(IniFile& ini, const QString& section, Ipv6List list, const QStringList& entries);

} // namespace quillon
