#pragma once

#include "platform/AdapterState.h"
#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

// One change the apply helper makes as root, named like the adapter method it stands for.
enum class ApplyOperation {
    EnableStatic, // values: address, mask, address, mask, ...
    SetGateways, // values: gateway, metric, gateway, metric, ...
    EnableDHCP, // no values
    SetDNSServers, // values: the servers
    UseAutomaticDNS, // no values
    SetDNSDomain, // values: the domain ("" clears it)
    SetWINSServer, // values: primary, secondary (either may be "")
    WriteNameServerList, // values: the servers
    SetComputerName, // values: the name
    SetHostName, // values: the whole host name (labels joined by dots)
    JoinWorkgroup, // values: the name
    PutAddressing, // values: AddressingValues
    PutIpv6, // values: Ipv6Values
};

struct ApplyStep {
    ApplyOperation operation;
    QStringList values;
};

// What the unprivileged program asks the helper to do: the adapter (an interface name; on
// Windows the adapter's GUID without its braces) and the
// steps, applied in order. The helper answers one result code per step, one line each.
struct ApplyRequest {
    QString adapter;
    std::vector<ApplyStep> steps;
};

// The request as it travels on the helper's standard input:
//   quillon-apply 1
//   adapter <interface>
//   <operation> <value> <value> ...
//   end
// Every value is percent-encoded, so that no value can add a word, a line or a step.
QByteArray EncodeApplyRequest(const ApplyRequest& request);

struct DecodedApplyRequest {
    std::optional<ApplyRequest> request;
    QString error; // why the text was refused, when request is empty
};

// Reads a request as an attacker might have written it: the version, the structure, every
// operation's number of values, the sizes, an interface name that names nothing but a link.
// Whether the values are valid addresses and names is for the backend that applies them.
DecodedApplyRequest DecodeApplyRequest(const QByteArray& text);

// A trial's IPv4 state as values: "dhcp" or "static", the number of addresses, then address,
// prefix length and broadcast ("default" for the subnet's own, "none", or the address) of
// each, then gateway, metric and origin of each default route.
QStringList AddressingValues(const AdapterState& state);
// nullopt when the values do not have that form or a number is out of its range; whether the
// addresses are addresses is for the backend.
std::optional<AdapterState> AddressingOfValues(const QStringList& values);

// An adapter's IPv6 as values: the mode ("automatic", "manual" or "off"), the number of
// addresses, then address and prefix length of each, the number of default routes, then gateway
// and metric of each, then the DNS servers.
QStringList Ipv6Values(const Ipv6State& state);
// nullopt when the values do not have that form or a number is out of its range; whether the
// addresses are addresses is for the checks.
std::optional<Ipv6State> Ipv6StateOfValues(const QStringList& values);

// The largest request the helper reads; more is refused unread.
inline constexpr qsizetype MaxApplyRequestBytes = 64 * 1024;

// One authorization serves every request of an activation: the helper reads requests one after
// another until its standard input ends. The length of the first whole request (through its
// "end" line) at the start of `text`; 0 while the request is not complete.
qsizetype CompleteApplyRequestLength(const QByteArray& text);

// How the helper took one request.
enum class ApplyStatus {
    Applied = 0, // every step ran, one code each
    Refused = 1, // a value or the adapter is refused: nothing changed, a code per step (ReplyOf)
    Malformed = 2, // the request was not read: nothing changed
    ServiceFailed = 3, // a service failed while applying: its words
};

// The helper's answer to one request, on its standard output:
//   <code>                   one line per step
//   status <n> <why>         ApplyStatus, then the reason percent-encoded ("%" for none)
struct ApplyReply {
    ApplyStatus status = ApplyStatus::Applied;
    std::vector<ResultCode> codes;
    QString why;
};

QByteArray EncodeApplyReply(const ApplyReply& reply);

struct DecodedApplyReply {
    // The length of the reply at the start of the text: 0 while it is not complete.
    qsizetype length = 0;
    std::optional<ApplyReply> reply; // empty when the text is no reply (or not yet complete)
};

DecodedApplyReply DecodeApplyReply(const QByteArray& text);

// The most a reply may take on the apply service's pipe.
inline constexpr qsizetype MaxApplyReplyBytes = 8 * 1024;

} // namespace quillon
