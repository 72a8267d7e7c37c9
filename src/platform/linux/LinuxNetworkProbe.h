#pragma once

#include "platform/NetworkProbe.h"

namespace quillon {

// Asks the network with what works without rights: the gateway through the kernel's neighbour
// table after a datagram sent its way (and, for IPv4, an echo where unprivileged ICMP sockets
// are allowed), DNS servers of either family with one query over UDP, the host with a TCP
// connect.
class LinuxNetworkProbe : public NetworkProbe {
public:
    bool GatewayAnswers(const QString& settingId, const QString& gateway, int timeoutMs) override;
    bool DnsServerAnswers(const QString& server, int timeoutMs) override;
    bool AcceptsTcp(const QString& host, quint16 port, int timeoutMs) override;
};

} // namespace quillon
