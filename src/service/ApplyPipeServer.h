#pragma once

#include <QString>

#include <windows.h>

#include <string>

namespace quillon {

class AdapterConfigService;
class MachineIdentity;

// The apply service's pipe: one instance, one caller at a time, one request each. The pipe's
// access list admits the system, the administrators and one group (the interactive users
// unless the installer chose another); each caller is checked again against that group by its
// own token (taken once its bounded message is read, as impersonation needs) before its request
// is decoded, and the request is then checked whole as the apply helper checks it. Only the adapter and identity changes a request can name are made; scripts
// and printers stay in the user's own process.
class ApplyPipeServer {
public:
    ApplyPipeServer(std::wstring pipe, std::wstring admittedGroupSid,
                    AdapterConfigService& adapters, MachineIdentity& identity);

    // Serves until the stop event is set. False when the pipe cannot be made (another program
    // holds its name, say), with the reason in error().
    bool Serve(HANDLE stop);
    QString error() const { return error_; }

private:
    QByteArray Answer(HANDLE pipe, const QByteArray& request) const;
    void ServeCaller(HANDLE pipe, HANDLE stop) const;

    std::wstring pipe_;
    std::wstring admittedGroupSid_;
    AdapterConfigService& adapters_;
    MachineIdentity& identity_;
    QString error_;
};

} // namespace quillon
