#pragma once

#include <QString>

#include <string>

namespace quillon {

// Registers the apply service with the service manager (LocalSystem, started at boot and again
// after a failure), keeps
// the group it admits and starts it (a running one reads the group at its next start); group is a
// SID ("S-1-5-32-545") or an account name, "" for the interactive users. "" when done, else why
// not.
QString InstallApplyService(const std::wstring& programPath, const QString& group);
// Stops the service and removes it; "" when done or when it was not there.
QString RemoveApplyService();
// The admitted group's SID as the installer kept it; the interactive users without one.
std::wstring AdmittedGroupSid();

} // namespace quillon
