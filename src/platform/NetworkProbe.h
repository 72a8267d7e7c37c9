#pragma once

#include <QString>

namespace quillon {

// Questions to the network an adapter was just given, each waiting at most its time. Called from
// a worker thread: an implementation keeps no state between calls.
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    // The gateway is there on the adapter: its neighbour entry resolves, or it answers an echo.
    virtual bool GatewayAnswers(const QString& settingId, const QString& gateway,
                                int timeoutMs) = 0;
    // The server answers a DNS query (any answer, an error included, shows it is there).
    virtual bool DnsServerAnswers(const QString& server, int timeoutMs) = 0;
    // The host (a name or an address) accepts a TCP connection on the port.
    virtual bool AcceptsTcp(const QString& host, quint16 port, int timeoutMs) = 0;
};

} // namespace quillon
