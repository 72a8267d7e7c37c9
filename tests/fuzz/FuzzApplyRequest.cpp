// Arbitrary bytes as a request to the apply helper: what decodes must encode and decode to the
// same request, and every value the checks let through must leave resolv.conf and smb.conf with
// the lines they had, each value on its one line and read back as written.
#include "platform/linux/dns/ResolvConfText.h"
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/linux/identity/SambaConfig.h"
#include "platform/linux/netlink/StaticInput.h"
#include "platform/privileged/ApplyRequest.h"
#include "validation/Ipv6Text.h"
#include "validation/Names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using quillon::ApplyOperation;
using quillon::ApplyStep;

const QString kResolvConf = QStringLiteral("# kept\nnameserver 10.0.0.1\noptions edns0\n"
                                           "search old.example\n");
const QByteArray kSmbConf = "[global]\n   workgroup = BEFORE\n[homes]\n   path = /home\n";

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

qsizetype Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
}

// Lines that Samba reads as a section header.
qsizetype Sections(const QString& text)
{
    qsizetype sections = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1Char('[')))
            ++sections;
    return sections;
}

// In memory where the machine has /dev/shm: each write syncs the file to disk.
const QString& SmbConfPath()
{
    static const QString shared = QStringLiteral("/dev/shm");
    static QTemporaryDir dir(
        (QFileInfo(shared).isDir() && QFileInfo(shared).isWritable() ? shared : QDir::tempPath())
        + QStringLiteral("/quillon-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("smb.conf"));
    return path;
}

// One parameter of [global] set: the file keeps its sections and lines (one more for a new
// parameter), and the value reads back whole.
void CheckSambaValue(const QString& parameter, const QString& value)
{
    QFile file(SmbConfPath());
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kSmbConf);
    file.close();
    quillon::SambaConfig samba(SmbConfPath());
    Require(samba.setGlobalValue(parameter, value) == 0);
    Require(samba.globalValue(parameter) == value);
    Require(samba.globalValue(QStringLiteral("path")).isEmpty());
    Require(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    Require(Sections(written) == 2);
    const bool added = parameter != u"workgroup" && !value.isEmpty();
    Require(Lines(written) == Lines(QString::fromUtf8(kSmbConf)) + (added ? 1 : 0));
}

void CheckServers(const QStringList& servers)
{
    if (quillon::CheckServers(servers) != quillon::rc::Done)
        return;
    const QStringList normal = quillon::NormalAddresses(servers);
    quillon::ResolvConfText resolv(kResolvConf);
    resolv.setNameServers(normal);
    Require(resolv.nameServers() == normal);
    Require(Lines(resolv.text()) == Lines(kResolvConf) - 1 + normal.size());
}

// IPv6 servers the checks let through stand beside the IPv4 one, each on its line.
void CheckIpv6Servers(const QStringList& servers)
{
    QStringList normal;
    for (const QString& server : servers) {
        const std::optional<QString> address = quillon::UsableIpv6Address(server);
        if (!address)
            return;
        normal << *address;
    }
    quillon::ResolvConfText resolv(kResolvConf);
    resolv.setIpv6NameServers(normal);
    Require(resolv.ipv6NameServers() == normal);
    Require(resolv.nameServers() == QStringList{QStringLiteral("10.0.0.1")});
    Require(Lines(resolv.text()) == Lines(kResolvConf) + normal.size());
}

void CheckStep(const ApplyStep& step)
{
    const QString first = step.values.value(0);
    switch (step.operation) {
    case ApplyOperation::SetDNSServers:
        CheckServers(step.values);
        break;
    case ApplyOperation::SetDNSDomain:
        if (!first.isEmpty() && quillon::IsValidDomainName(first)) {
            quillon::ResolvConfText resolv(kResolvConf);
            resolv.setDnsDomain(first);
            Require(resolv.dnsDomain() == first);
            Require(Lines(resolv.text()) == Lines(kResolvConf));
        }
        break;
    case ApplyOperation::SetWINSServer:
    case ApplyOperation::WriteNameServerList: {
        QStringList servers;
        for (const QString& value : step.values)
            if (!value.trimmed().isEmpty())
                servers << value.trimmed();
        if (quillon::CheckServers(servers) == quillon::rc::Done)
            CheckSambaValue(QStringLiteral("wins server"),
                            quillon::NormalAddresses(servers).join(QLatin1Char(' ')));
        break;
    }
    case ApplyOperation::PutIpv6:
        if (const std::optional<quillon::Ipv6State> state =
                quillon::Ipv6StateOfValues(step.values)) {
            Require(quillon::Ipv6StateOfValues(quillon::Ipv6Values(*state)) == state);
            CheckIpv6Servers(state->dnsServers);
        }
        break;
    case ApplyOperation::JoinWorkgroup:
        if (quillon::IsValidWorkgroupName(first))
            CheckSambaValue(QStringLiteral("workgroup"), first);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const quillon::DecodedApplyRequest decoded = quillon::DecodeApplyRequest(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Require(decoded.request.has_value() == decoded.error.isEmpty());
    if (!decoded.request)
        return 0;
    const QByteArray encoded = quillon::EncodeApplyRequest(*decoded.request);
    const quillon::DecodedApplyRequest again = quillon::DecodeApplyRequest(encoded);
    Require(again.request.has_value());
    Require(again.request->adapter == decoded.request->adapter);
    Require(again.request->steps.size() == decoded.request->steps.size());
    // One line per step besides the header, the adapter and the end.
    Require(encoded.count('\n') == qsizetype(decoded.request->steps.size()) + 3);
    // Requests in turn on the helper's input part exactly where the first one ends.
    Require(quillon::CompleteApplyRequestLength(encoded + encoded) == encoded.size());
    for (std::size_t i = 0; i < decoded.request->steps.size(); ++i) {
        Require(again.request->steps[i].operation == decoded.request->steps[i].operation);
        Require(again.request->steps[i].values == decoded.request->steps[i].values);
        CheckStep(decoded.request->steps[i]);
    }
    return 0;
}
