/*
 * Converts apply requests, the adapter states inside them and the helper's replies between
 * structures and lines of text. A whole state first becomes a list of strings through
 * AddressingValues or Ipv6Values, and EncodeApplyRequest then percent-encodes a step's values into
 * one line. On the other side CompleteApplyRequestLength finds where a request ends in a buffer,
 * and DecodeApplyRequest checks form, counts and sizes and stops at the first fault. The numbers
 * inside a state are read later, by AddressingOfValues or Ipv6StateOfValues.
 */
#include "platform/privileged/ApplyRequest.h"

#include "platform/Ipv6ModeNames.h"
#include "validation/Names.h"

#include <QUrl>

#include <array>

namespace quillon {

namespace {

const QByteArray kHeader = "quillon-apply 1";
const QByteArray kHeaderWord = "quillon-apply";
const QByteArray kAdapterWord = "adapter";
const QByteArray kEndWord = "end";
// Starts with a newline so that only a whole line matches: a longer line that happens to finish in
// "end" does not close the request.
const QByteArray kEndLine = "\nend\n";
const QByteArray kStatusWord = "status ";

constexpr qsizetype MaxSteps = 32;
constexpr qsizetype MaxValues = 128;
constexpr qsizetype MaxValueLength = 255;

struct OperationName {
    ApplyOperation operation;
    const char* word;
    qsizetype minValues;
    qsizetype maxValues;
    bool pairs; // values come in pairs
};

// The number of values each operation takes, checked by DecodeApplyRequest before a step is kept.
// The state rows have their shortest form as minimum: mode and address count for IPv4, mode and
// two counts for IPv6. With 128 values as the ceiling, an "ipv4-state" step holds at most 42
// addresses and routes together (2 + 3 * 42 = 128).
constexpr std::array kOperations = {
    OperationName{ApplyOperation::EnableStatic, "static", 2, MaxValues, true},
    OperationName{ApplyOperation::SetGateways, "gateways", 0, MaxValues, true},
    OperationName{ApplyOperation::EnableDHCP, "dhcp", 0, 0, false},
    OperationName{ApplyOperation::SetDNSServers, "dns", 0, MaxValues, false},
    OperationName{ApplyOperation::UseAutomaticDNS, "dns-automatic", 0, 0, false},
    OperationName{ApplyOperation::SetDNSDomain, "dns-domain", 1, 1, false},
    OperationName{ApplyOperation::SetWINSServer, "wins", 2, 2, false},
    OperationName{ApplyOperation::WriteNameServerList, "wins-list", 0, MaxValues, false},
    OperationName{ApplyOperation::SetComputerName, "computer-name", 1, 1, false},
    OperationName{ApplyOperation::SetHostName, "host-name", 1, 1, false},
    OperationName{ApplyOperation::JoinWorkgroup, "workgroup", 1, 1, false},
    OperationName{ApplyOperation::PutAddressing, "ipv4-state", 2, MaxValues, false},
    OperationName{ApplyOperation::PutIpv6, "ipv6-state", 3, MaxValues, false},
};

const OperationName* FindOperation(const QByteArray& word)
{
    for (const OperationName& name : kOperations)
        if (word == name.word)
            return &name;
    return nullptr;
}

// Every operation of the enum has a row, so the last line only serves a value without one, which
// would be written as "static". A new operation therefore needs its row in the table before it is
// encoded.
const OperationName& NameOf(ApplyOperation operation)
{
    for (const OperationName& name : kOperations)
        if (name.operation == operation)
            return name;
    return kOperations.front();
}

DecodedApplyRequest Refused(const QString& why)
{
    return {std::nullopt, why};
}

QString LineRef(qsizetype number)
{
    return QStringLiteral("line %1: ").arg(number);
}

const QString kDhcpMode = QStringLiteral("dhcp");
const QString kStaticMode = QStringLiteral("static");
const QString kDefaultBroadcast = QStringLiteral("default");
const QString kNoBroadcast = QStringLiteral("none");

// Parses in 64 bits and compares before narrowing, so 4294967296 is refused against a limit of
// 0xffffffff instead of wrapping to 0.
std::optional<std::uint32_t> NumberUpTo(const QString& text, std::uint32_t highest)
{
    bool number = false;
    const qulonglong value = text.toULongLong(&number, 10);
    if (!number || value > highest)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

constexpr int MaxIpv6PrefixLength = 128;

// The pairs of a counted list at values[at]: the count, then that many pairs, each read by
// `read`; `at` moves past them. False when the count or a pair is out of its range.
template<typename Read> bool ReadCountedPairs(const QStringList& values, qsizetype& at, Read read)
{
    if (at >= values.size())
        return false;
    const std::optional<std::uint32_t> count = NumberUpTo(values[at], MaxValues);
    // The values left after the count must cover all its pairs before any is indexed. For a mode,
    // "1", an address, "64" and "0", `at` is 1 and 5 - 1 - 1 = 3 values remain, enough for the 2
    // needed; `at` ends on 4, the count of the next list.
    if (!count || values.size() - at - 1 < 2 * static_cast<qsizetype>(*count))
        return false;
    ++at;
    for (std::uint32_t n = 0; n < *count; ++n, at += 2)
        if (!read(values[at], values[at + 1]))
            return false;
    return true;
}

} // namespace

QStringList AddressingValues(const AdapterState& state)
{
    QStringList values{state.dhcp ? kDhcpMode : kStaticMode,
                       QString::number(state.addresses.size())};
    for (const IpAddress& a : state.addresses) {
        // The broadcast has three cases: unset means the subnet's own, set but empty means none,
        // else it is the address itself. The first two get a word each, so that AddressingOfValues
        // can tell them apart.
        const QString broadcast = !a.broadcast ? kDefaultBroadcast
            : a.broadcast->isEmpty()           ? kNoBroadcast
                                               : *a.broadcast;
        values << a.address << QString::number(a.prefixLength) << broadcast;
    }
    for (const IpGateway& g : state.gateways)
        values << g.address << QString::number(g.metric) << QString::number(g.origin);
    return values;
}

std::optional<AdapterState> AddressingOfValues(const QStringList& values)
{
    if (values.size() < 2 || (values[0] != kDhcpMode && values[0] != kStaticMode))
        return std::nullopt;
    const std::optional<std::uint32_t> count = NumberUpTo(values[1], MaxValues);
    // The counted addresses must fit, and what is left must divide into threes, one per route.
    // Eight values with count 1 leave 8 - 2 - 3 = 3, a single route; a ninth value would leave 4
    // and is refused. The loops below index without further size checks because of this.
    if (!count || values.size() < 2 + 3 * static_cast<qsizetype>(*count)
        || (values.size() - 2 - 3 * static_cast<qsizetype>(*count)) % 3 != 0)
        return std::nullopt;
    AdapterState state;
    state.dhcp = values[0] == kDhcpMode;
    qsizetype i = 2;
    for (std::uint32_t n = 0; n < *count; ++n, i += 3) {
        const std::optional<std::uint32_t> prefix = NumberUpTo(values[i + 1], 32);
        if (!prefix)
            return std::nullopt;
        const QString& broadcast = values[i + 2];
        state.addresses.push_back(
            {values[i], static_cast<int>(*prefix),
             broadcast == kDefaultBroadcast
                 ? std::nullopt
                 : std::optional<QString>(broadcast == kNoBroadcast ? QString() : broadcast)});
    }
    for (; i < values.size(); i += 3) {
        const std::optional<std::uint32_t> metric = NumberUpTo(values[i + 1], 0xffffffffu);
        const std::optional<std::uint32_t> origin = NumberUpTo(values[i + 2], 255);
        if (!metric || !origin)
            return std::nullopt;
        state.gateways.push_back({values[i], *metric, static_cast<int>(*origin)});
    }
    return state;
}

QStringList Ipv6Values(const Ipv6State& state)
{
    QStringList values{Ipv6ModeName(state.mode), QString::number(state.addresses.size())};
    // Both lists carry a count because the DNS servers follow without one. A broadcast address and
    // a route's origin are not sent; the reader fills in unset and 0.
    for (const IpAddress& a : state.addresses)
        values << a.address << QString::number(a.prefixLength);
    values << QString::number(state.gateways.size());
    for (const IpGateway& g : state.gateways)
        values << g.address << QString::number(g.metric);
    return values + state.dnsServers;
}

std::optional<Ipv6State> Ipv6StateOfValues(const QStringList& values)
{
    const std::optional<Ipv6Mode> mode =
        values.isEmpty() ? std::nullopt : Ipv6ModeOfName(values.front());
    if (!mode)
        return std::nullopt;
    Ipv6State state;
    state.mode = *mode;
    qsizetype at = 1;
    // Both calls share `at`, so the routes are read from where the addresses ended; && skips them
    // when the addresses fail.
    const bool read =
        ReadCountedPairs(values, at,
                         [&](const QString& address, const QString& prefix) {
                             const auto length = NumberUpTo(prefix, MaxIpv6PrefixLength);
                             if (length)
                                 state.addresses.push_back({address, static_cast<int>(*length),
                                                            std::nullopt, AddressFamily::Ipv6});
                             return length.has_value();
                         })
        && ReadCountedPairs(values, at, [&](const QString& gateway, const QString& metric) {
               const auto number = NumberUpTo(metric, 0xffffffffu);
               if (number)
                   state.gateways.push_back({gateway, *number, 0});
               return number.has_value();
           });
    if (!read)
        return std::nullopt;
    state.dnsServers = values.mid(at);
    return state;
}

QByteArray EncodeApplyRequest(const ApplyRequest& request)
{
    QByteArray text = kHeader + '\n';
    text += kAdapterWord + ' ' + QUrl::toPercentEncoding(request.adapter) + '\n';
    for (const ApplyStep& step : request.steps) {
        text += NameOf(step.operation).word;
        // An empty value travels as a bare "%", because an empty word is refused on reading. It
        // cannot be mistaken for a real percent sign, which is encoded as "%25".
        for (const QString& value : step.values)
            text += ' ' + (value.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(value));
        text += '\n';
    }
    return text + kEndWord + '\n';
}

// Takes exactly one request: text behind its end line is refused, so a caller with several in its
// buffer cuts one off with CompleteApplyRequestLength first. The error names the first fault
// found, counting lines from 1.
DecodedApplyRequest DecodeApplyRequest(const QByteArray& text)
{
    if (text.size() > MaxApplyRequestBytes)
        return Refused(
            QStringLiteral("the request is larger than %1 bytes").arg(MaxApplyRequestBytes));
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    // The first word is compared before the whole header, so that foreign text and another version
    // get different errors: "quillon-apply 2" is answered with unknown version "2".
    if (lines.isEmpty() || lines.front().split(' ').front() != kHeaderWord)
        return Refused(QStringLiteral("line 1: not a request of Quillon's apply helper"));
    if (lines.front() != kHeader)
        return Refused(QStringLiteral("line 1: unknown request version \"%1\"")
                           .arg(QString::fromLatin1(
                               lines.front().mid(kHeaderWord.size()).trimmed().left(20))));

    ApplyRequest request;
    bool ended = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (ended)
            return Refused(LineRef(i + 1) + QStringLiteral("text after the end of the request"));
        if (line.isEmpty())
            return Refused(LineRef(i + 1) + QStringLiteral("an empty line"));
        const QList<QByteArray> words = line.split(' ');
        QStringList values;
        for (qsizetype w = 1; w < words.size(); ++w) {
            if (words[w].isEmpty())
                return Refused(LineRef(i + 1) + QStringLiteral("an empty word"));
            const QString value = words[w] == "%"
                ? QString()
                : QString::fromUtf8(QByteArray::fromPercentEncoding(words[w]));
            if (value.size() > MaxValueLength)
                return Refused(
                    LineRef(i + 1)
                    + QStringLiteral("a value longer than %1 characters").arg(MaxValueLength));
            // These checks run on the decoded text, since "%0A" is a newline only once decoded.
            // Invalid UTF-8 shows up as the replacement character that fromUtf8 puts in its place.
            for (const QChar c : value)
                if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
                    return Refused(
                        LineRef(i + 1)
                        + QStringLiteral("a control character or invalid UTF-8 in a value"));
            values << value;
        }
        // Index 1 is the second line. Handling it here and moving on means that a later "adapter"
        // line is looked up as an operation and refused as unknown.
        if (i == 1) {
            if (words.front() != kAdapterWord || values.size() != 1)
                return Refused(QStringLiteral("line 2: the adapter must come first"));
            if (!IsValidInterfaceName(values.front()))
                return Refused(QStringLiteral("line 2: \"%1\" is not an interface name")
                                   .arg(values.front().left(40)));
            request.adapter = values.front();
            continue;
        }
        // An "end" with values does not close the request; it falls through and is refused as an
        // unknown operation.
        if (words.front() == kEndWord && values.isEmpty()) {
            ended = true;
            continue;
        }
        const OperationName* operation = FindOperation(words.front());
        if (!operation)
            return Refused(LineRef(i + 1)
                           + QStringLiteral("unknown operation \"%1\"")
                                 .arg(QString::fromLatin1(words.front().left(40))));
        if (values.size() < operation->minValues || values.size() > operation->maxValues
            || (operation->pairs && values.size() % 2 != 0))
            return Refused(LineRef(i + 1)
                           + QStringLiteral("wrong number of values for \"%1\"")
                                 .arg(QLatin1String(operation->word)));
        if (request.steps.size() == MaxSteps)
            return Refused(LineRef(i + 1) + QStringLiteral("more than %1 steps").arg(MaxSteps));
        request.steps.push_back({operation->operation, values});
    }
    if (request.adapter.isEmpty())
        return Refused(QStringLiteral("the request names no adapter"));
    if (!ended)
        return Refused(QStringLiteral("the request is truncated: it has no end line"));
    return {std::move(request), QString()};
}

// Looks for the end and judges nothing else. For the lines "quillon-apply 1", "adapter eth0" and
// "end" the match starts at the newline at index 28, and 28 + 5 = 33 is the whole length.
qsizetype CompleteApplyRequestLength(const QByteArray& text)
{
    const qsizetype end = text.indexOf(kEndLine);
    return end < 0 ? 0 : end + kEndLine.size();
}

// The status line comes last and so closes the reply: the reader learns from it that no more codes
// follow. Two codes of 0 and no reason give the lines "0", "0" and "status 0 %".
QByteArray EncodeApplyReply(const ApplyReply& reply)
{
    QByteArray text;
    for (const ResultCode code : reply.codes)
        text += QByteArray::number(code) + '\n';
    text += kStatusWord + QByteArray::number(static_cast<int>(reply.status)) + ' '
        + (reply.why.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(reply.why)) + '\n';
    return text;
}

// Has three outcomes: a length with a reply, a length without one when a line is wrong, and length
// 0 while the status line has not fully arrived. In the last case the codes already read are
// dropped, so the caller passes the text again from its start with more added. For the lines "0",
// "0" and "status 0 %" the length is 2 + 2 + 11 = 15; bytes past it are left alone.
DecodedApplyReply DecodeApplyReply(const QByteArray& text)
{
    DecodedApplyReply decoded;
    ApplyReply reply;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', start)) {
        const QByteArray line = text.mid(start, end - start);
        start = end + 1;
        if (line.startsWith(kStatusWord)) {
            const QList<QByteArray> words = line.mid(kStatusWord.size()).split(' ');
            decoded.length = start;
            bool number = false;
            const int status = words.front().toInt(&number);
            if (!number || words.size() != 2
                || (status != static_cast<int>(ApplyStatus::Applied)
                    && status != static_cast<int>(ApplyStatus::Refused)
                    && status != static_cast<int>(ApplyStatus::Malformed)
                    && status != static_cast<int>(ApplyStatus::ServiceFailed)))
                return decoded;
            reply.status = static_cast<ApplyStatus>(status);
            if (words[1] != "%")
                reply.why = QString::fromUtf8(QByteArray::fromPercentEncoding(words[1]));
            decoded.reply = std::move(reply);
            return decoded;
        }
        bool number = false;
        const uint code = line.toUInt(&number);
        if (!number) {
            decoded.length = start;
            return decoded;
        }
        reply.codes.push_back(code);
    }
    return decoded;
}

} // namespace quillon
