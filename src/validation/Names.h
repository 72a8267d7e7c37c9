#pragma once

#include <QString>

namespace quillon {

// The checks of the names a profile holds, the same for the profile editor, the activation and
// the apply helper: what one of them accepts, the others accept.

// One label of a host name: 1 to 63 ASCII letters, digits and inner hyphens.
bool IsValidHostLabel(const QString& name);
// A whole host name: labels joined by dots, 64 characters at most.
bool IsValidHostName(const QString& name);
// The PC name: one host label that is a NetBIOS name too (15 characters at most), which it also
// is for the workgroup's neighbours.
bool IsValidComputerName(const QString& name);
// At most 15 characters, no blank at either end, none of \ / : * ? " < > | ; = nor a character a
// reader of smb.conf cannot see or that turns the text around it: Windows refuses them in a
// workgroup name, and they would change what else smb.conf says.
bool IsValidWorkgroupName(const QString& name);
// A DNS domain as resolver files and services take it: dot-separated labels of letters, digits,
// '-' and '_', each 1 to 63 characters, at most 253 in all, one trailing dot allowed. Anything
// else (blanks, line breaks, empty labels) would change what the written file says.
bool IsValidDomainName(const QString& domain);
// A link's name as the kernel takes it: 1 to 15 characters, no slash (it is a folder name under
// /sys), no colon, no blank, no control character, not "." or "..". On Windows: the adapter's
// GUID, or "lo" for the steps that change the machine rather than an adapter.
bool IsValidInterfaceName(const QString& name);

} // namespace quillon
