// The apply service's side of a request, under wine: its pipe served in this process for the
// simulated machine, the program's client on the other end. A request applies through the pipe,
// a bad value or a malformed request changes nothing, a caller outside the admitted group and a
// second server of the same pipe get nothing, and the value checks refuse what WMI would. A
// whole activation run by the engine through the client is one request.
#include "engine/Activation.h"
#include "engine/activation/RecordingView.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"
#include "platform/privileged/ApplyRequest.h"
#include "platform/privileged/DesktopAuthorizedPlatform.h"
#include "platform/privileged/PrivilegedAdapterConfig.h"
#include "platform/sim/SimPlatform.h"
#include "platform/windows/ApplyServiceClient.h"
#include "platform/windows/WmiAdapterConfig.h"
#include "service/ApplyPipeServer.h"
#include "platform/privileged/ServiceStepCheck.h"

#include "support/QStringPrinter.h"

// After the request's operations: these bring windows.h, whose macros would rename one.
#include "RecordingIpv6Calls.h"
#include "RecordingWbem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

// windows.h names its A or W function so; here it is the request's operation.
#undef SetComputerName

namespace quillon {
namespace {

const QString kAdapter = QStringLiteral("4D36E972-E325-11CE-BFC1-08002BE10318");

std::wstring TestPipe()
{
    return L"\\\\.\\pipe\\quillon-apply-test-" + std::to_wstring(GetCurrentProcessId());
}

// The SID of the group every caller's token holds under wine and on Windows alike.
constexpr wchar_t kEveryone[] = L"S-1-1-0";
// A domain group no test account is in.
constexpr wchar_t kNobodysGroup[] = L"S-1-5-21-1-2-3-1234";

class ApplyService : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(statePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"hostName": "before-pc", "workgroup": "BEFORE",
            "adapters": [{"SettingID": "{%1}", "MACAddress": "52:54:00:12:34:56",
                          "IPEnabled": "True", "IPAddress": ["10.1.0.5"],
                          "IPSubnet": ["255.255.255.0"]}]})")
                       .arg(kAdapter)
                       .toUtf8());
    }

    void TearDown() override { Stop(); }

    // identity and adapters: the machine's names and adapters as the service changes them, the
    // simulated machine's unless given.
    void Serve(const std::wstring& group = kEveryone, MachineIdentity* identity = nullptr,
               AdapterConfigService* adapters = nullptr)
    {
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        server_ = std::thread([this, group, identity, adapters] {
            SimPlatform machine(statePath());
            ApplyPipeServer server(TestPipe(), group, adapters ? *adapters : machine.adapters(),
                                   identity ? *identity : machine.identity());
            served_ = server.Serve(stop_);
        });
        // The pipe is there once a client may wait for it.
        for (int i = 0; i < 200 && !ApplyServiceClient::Available(TestPipe()); ++i)
            Sleep(10);
        ASSERT_TRUE(ApplyServiceClient::Available(TestPipe()));
    }

    void Stop()
    {
        if (!server_.joinable())
            return;
        SetEvent(stop_);
        server_.join();
        CloseHandle(stop_);
    }

    std::vector<ResultCode> Run(const std::vector<ApplyStep>& steps,
                                const QString& adapter = kAdapter)
    {
        const ApplyServiceClient client(TestPipe(), ApplyServiceClient::Server::Anyone);
        return client.Run({adapter, steps});
    }

    // A message as an attacker might send it, without the program's client.
    std::optional<ApplyReply> SendRaw(const QByteArray& message)
    {
        // The one instance is free again once the service is done with the last caller.
        if (!WaitNamedPipeW(TestPipe().c_str(), 5000))
            return std::nullopt;
        const HANDLE pipe = CreateFileW(TestPipe().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            return std::nullopt;
        DWORD mode = PIPE_READMODE_MESSAGE;
        SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
        DWORD moved = 0;
        WriteFile(pipe, message.constData(), static_cast<DWORD>(message.size()), &moved, nullptr);
        QByteArray reply(MaxApplyReplyBytes, '\0');
        const BOOL read =
            ReadFile(pipe, reply.data(), static_cast<DWORD>(reply.size()), &moved, nullptr);
        CloseHandle(pipe);
        if (!read)
            return std::nullopt;
        reply.truncate(moved);
        const DecodedApplyReply decoded = DecodeApplyReply(reply);
        if (decoded.length != reply.size())
            return std::nullopt;
        return decoded.reply;
    }

    QStringList Addresses()
    {
        SimPlatform machine(statePath());
        const auto adapters = machine.adapters().Connect();
        QStringList addresses;
        if (!adapters.empty())
            for (const IpAddress& address : adapters.front()->ReadState().addresses)
                addresses << address.address;
        return addresses;
    }

    QString statePath() const { return folder_.filePath("machine.json"); }

    QTemporaryDir folder_;
    HANDLE stop_ = nullptr;
    std::thread server_;
    bool served_ = false;
};

const ApplyStep kStatic{ApplyOperation::EnableStatic, {"10.9.0.9", "255.255.0.0"}};

TEST_F(ApplyService, ARequestThroughThePipeIsApplied)
{
    Serve();
    EXPECT_EQ(Run({kStatic,
                   {ApplyOperation::SetGateways, {"10.9.0.1", "1"}},
                   {ApplyOperation::JoinWorkgroup, {"AFTER"}}}),
              (std::vector<ResultCode>{rc::Done, rc::Done, rc::Done}));
    EXPECT_EQ(Addresses(), QStringList{"10.9.0.9"});
    // The machine's names alone need no adapter: they travel on the loopback link.
    EXPECT_EQ(Run({{ApplyOperation::SetComputerName, {"after-pc"}}}, "lo"),
              std::vector<ResultCode>{rc::Done});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "after-pc");
    EXPECT_EQ(SimPlatform(statePath()).identity().WorkgroupName(), "AFTER");
    Stop();
    EXPECT_TRUE(served_);
}

// A bad value anywhere, or an adapter the machine does not have: nothing is applied, and the
// value's code comes back as the helper's does.
// Windows takes a new PC name at the next start: the program's row says so, through the pipe.
TEST_F(ApplyService, ARenameThatNeedsARestartSaysSo)
{
    class RenamedAtRestart : public MachineIdentity {
    public:
        QString ComputerName() const override { return "before-pc"; }
        bool SetComputerName(const QString&) override { return true; }
        std::int32_t RenameComputer(const QString&) override { return 1; }
        QString WorkgroupName() const override { return "WORKGROUP"; }
        std::int32_t JoinWorkgroup(const QString&) override { return 0; }
    } service;
    Serve(kEveryone, &service);
    SimPlatform program(statePath());
    PrivilegedMachineIdentity identity(
        program.identity(),
        std::make_shared<ApplyServiceClient>(TestPipe(), ApplyServiceClient::Server::Anyone));
    EXPECT_EQ(identity.RenameComputer("after-pc-with-a-long-name"), 1);
    EXPECT_TRUE(identity.SetComputerName("after-pc-with-a-long-name"));
}

TEST_F(ApplyService, ABadValueOrAnUnknownAdapterChangesNothing)
{
    Serve();
    EXPECT_EQ(Run({kStatic, {ApplyOperation::SetGateways, {"10.9.0.1", "0"}}}),
              (std::vector<ResultCode>{rc::NotApplied, rc::InvalidParameter}));
    EXPECT_EQ(Run({kStatic}, "00000000-0000-0000-0000-000000000000"),
              std::vector<ResultCode>{rc::NotFound});
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

TEST_F(ApplyService, MalformedRequestsAreRefusedUnread)
{
    Serve();
    const QByteArray good = EncodeApplyRequest({kAdapter, {kStatic}});
    const std::pair<const char*, QByteArray> cases[] = {
        {"not a request", "hello\n"},
        {"a Linux link name", EncodeApplyRequest({"eth0", {kStatic}})},
        {"no end line", good.left(good.lastIndexOf("end"))},
        {"a step after the end", good + "dhcp\n"},
        {"an unknown operation", QByteArray(good).replace("static", "script")},
        {"larger than the pipe takes", good + QByteArray(MaxApplyRequestBytes, 'x')},
    };
    for (const auto& [what, message] : cases) {
        SCOPED_TRACE(what);
        const std::optional<ApplyReply> reply = SendRaw(message);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, ApplyStatus::Malformed) << qPrintable(reply->why);
    }
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

TEST_F(ApplyService, ACallerOutsideTheAdmittedGroupGetsNothing)
{
    Serve(kNobodysGroup);
    try {
        Run({kStatic});
        ADD_FAILURE() << "applied for a caller the service does not admit";
    } catch (const PlatformError& error) {
        EXPECT_TRUE(QString(error.what()).contains("not a member")) << error.what();
    }
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

// A program that holds the pipe's name first keeps the service from serving it, rather than
// sharing callers with it.
TEST_F(ApplyService, ASecondServerOfThePipeIsRefused)
{
    Serve();
    SimPlatform machine(statePath());
    ApplyPipeServer second(TestPipe(), kEveryone, machine.adapters(), machine.identity());
    const HANDLE stopAtOnce = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_FALSE(second.Serve(stopAtOnce));
    EXPECT_FALSE(second.error().isEmpty());
    CloseHandle(stopAtOnce);
}

// The program trusts only a pipe that the registered service's process serves: one that another
// program (this test) made first gets no request.
TEST_F(ApplyService, APipeServedByAnotherProgramGetsNoRequest)
{
    Serve();
    EXPECT_THROW(ApplyServiceClient(TestPipe()).Run({kAdapter, {kStatic}}), PlatformError);
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

// The group goes into the pipe's access list as text: anything but a SID there is refused.
TEST_F(ApplyService, AnAdmittedGroupThatIsNoSidServesNothing)
{
    SimPlatform machine(statePath());
    const HANDLE stopAtOnce = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    for (const wchar_t* group : {L"IU", L"S-1-5-4)(A;;GA;;;WD", L""}) {
        ApplyPipeServer server(TestPipe(), group, machine.adapters(), machine.identity());
        EXPECT_FALSE(server.Serve(stopAtOnce));
        EXPECT_TRUE(server.error().contains("is not a SID")) << qPrintable(server.error());
    }
    CloseHandle(stopAtOnce);
}

// The program's client, counting what it sends.
class CountingClient : public ApplyChannel {
public:
    std::vector<ResultCode> Run(const ApplyRequest& request) const override
    {
        ++requests;
        return client_.Run(request);
    }
    bool TakesWholeActivation() const override { return client_.TakesWholeActivation(); }

    mutable int requests = 0;

private:
    ApplyServiceClient client_{TestPipe(), ApplyServiceClient::Server::Anyone};
};

const ResultRow kServiceRows[] = {
    ResultRow::IP,        ResultRow::Gateway,   ResultRow::DNS, ResultRow::Computername,
    ResultRow::Workgroup, ResultRow::DNSDomain, ResultRow::WINS};

// The engine activates a profile as an unelevated program does with the service installed.
class WholeActivation : public ApplyService {
protected:
    void SetUp() override
    {
        ApplyService::SetUp();
        SelectLanguage(QStringLiteral("en"));
        Serve();
    }

    void Activate(const QString& addresses)
    {
        const QString settings = folder_.filePath("settings.ini");
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Settings]\nSilentMode=0\n[Device0]\nSettingID={%1}\n[1]\n"
                                  "name=Office\nDeviceID=0\nchkIP=1\nIPradio=1\nIPList=%2|\n"
                                  "GatewayList=10.9.0.1|\nchkDNS=1\nDNSradio=1\n"
                                  "DNSList=10.9.0.53|\nchkComputername=1\nComputerName=after-pc\n"
                                  "chkWorkgroup=1\nWorkgroup=AFTER\nchkDNSDomain=1\n"
                                  "DNSDomain=corp.example\nchkWINS=1\nWINSList=10.9.0.7|\n")
                       .arg(kAdapter, addresses)
                       .toUtf8());
        file.close();
        qputenv("QUILLON_SETTINGS", settings.toUtf8());
        client = std::make_shared<CountingClient>();
        DesktopAuthorizedPlatform program(std::make_unique<SimPlatform>(statePath()), client);
        RunActivation(program, view, state, {settings, QStringLiteral("1"), StartMode::Normal, 0});
    }

    ActivationState state;
    RecordingView view{state};
    std::shared_ptr<CountingClient> client;
};

TEST_F(WholeActivation, IsOneRequestAndEveryRowShowsTheServicesAnswer)
{
    Activate(QStringLiteral("10.9.0.9:255.255.0.0"));
    EXPECT_EQ(client->requests, 1);
    for (const ResultRow row : kServiceRows)
        EXPECT_EQ(view.lastResult(row), "OK green") << qPrintable(LabelName(row));
    EXPECT_FALSE(state.HadError);
    EXPECT_EQ(Addresses(), QStringList{"10.9.0.9"});
    SimPlatform machine(statePath());
    EXPECT_EQ(machine.identity().ComputerName(), "after-pc");
    EXPECT_EQ(machine.identity().WorkgroupName(), "AFTER");
    EXPECT_EQ(machine.adapters().Connect().front()->WINSPrimaryServer(), "10.9.0.7");
}

// No adapter takes a loopback address: the service refuses the request whole.
TEST_F(WholeActivation, OneBadValueAppliesNothingAndEveryRowSaysSo)
{
    Activate(QStringLiteral("127.0.0.9:255.0.0.0"));
    EXPECT_EQ(client->requests, 1);
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Invalid red");
    for (const ResultRow row : kServiceRows) {
        if (row != ResultRow::IP) {
            EXPECT_EQ(view.lastResult(row), LangText(Text::NotApplied) + " red")
                << qPrintable(LabelName(row));
        }
    }
    EXPECT_TRUE(state.HadError);
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
    SimPlatform machine(statePath());
    EXPECT_EQ(machine.identity().ComputerName(), "before-pc");
    EXPECT_EQ(machine.identity().WorkgroupName(), "BEFORE");
}

TEST(ApplyServiceClientTest, NoServiceIsNotAvailableAndSaysSo)
{
    const std::wstring nowhere = TestPipe() + L"-none";
    EXPECT_FALSE(ApplyServiceClient::Available(nowhere));
    EXPECT_THROW(ApplyServiceClient(nowhere).Run({kAdapter, {kStatic}}), PlatformError);
}

// The values WMI and the network-management functions would refuse, refused before the first
// step; what they take, taken.
// The Windows backend's adapter as WMI lists it, its IPv6 through the given calls.
class WindowsAdapters : public AdapterConfigService {
public:
    explicit WindowsAdapters(std::shared_ptr<test::RecordingIpv6Calls> ipv6)
        : ipv6_(std::move(ipv6))
    {
    }

    AdapterConfigList Connect() override
    {
        const test::CallLog log = std::make_shared<QStringList>();
        auto* instance = new test::FakeWbemObject(log);
        instance->SetProperty("SettingID", Variant::Text(test::RecordingIpv6Calls::kSettingId));
        instance->SetProperty("MACAddress", Variant::Text("52:54:00:12:34:56"));
        AdapterConfigList adapters;
        adapters.push_back(std::make_unique<WmiAdapterConfig>(
            ComPtr<IWbemServices>(new test::RecordingWbemServices(log)),
            ComPtr<IWbemClassObject>(instance), ipv6_));
        return adapters;
    }
    QString ConnectionName(const QString&) const override { return QStringLiteral("[?]"); }
    void WriteNameServerList(const QString&, const QStringList&) override { }

private:
    std::shared_ptr<test::RecordingIpv6Calls> ipv6_;
};

// The program's client sends an adapter's IPv6 as one step; the service checks it as the IP
// helper would and puts it through the IP helper, or answers in the system's words.
TEST_F(ApplyService, AnIpv6StateGoesThroughThePipeToTheIpHelper)
{
    const auto calls = std::make_shared<test::RecordingIpv6Calls>();
    WindowsAdapters adapters(calls);
    Serve(kEveryone, nullptr, &adapters);
    const auto client =
        std::make_shared<const ApplyServiceClient>(TestPipe(), ApplyServiceClient::Server::Anyone);
    PrivilegedAdapterConfig adapter(std::move(adapters.Connect().front()), client);
    Ipv6State wanted;
    wanted.mode = Ipv6Mode::Manual;
    wanted.addresses = {{"2001:db8::5", 64, std::nullopt, AddressFamily::Ipv6}};
    wanted.gateways = {{"fe80::1", 0, 0}};
    wanted.dnsServers = {"2001:db8::53"};

    EXPECT_EQ(adapter.PutIpv6(wanted), rc::Done);
    const QString luid = QStringLiteral("luid=7");
    EXPECT_TRUE(calls->log.contains("CreateUnicastIpAddressEntry " + luid
                                    + " 2001:db8::5/64 origin=manual/manual"))
        << calls->log.join('\n').toStdString();
    EXPECT_TRUE(calls->log.contains("CreateIpForwardEntry2 " + luid
                                    + " ::/0 via fe80::1 metric=0 protocol=3"));
    EXPECT_EQ(calls->log.last(),
              "SetInterfaceDnsSettings " + test::RecordingIpv6Calls::kSettingId
                  + " ipv6 nameserver=2001:db8::53");

    // Refused by the service's checks before the IP helper is called.
    calls->log.clear();
    Ipv6State bad = wanted;
    bad.addresses[0].address = "ff02::1";
    EXPECT_EQ(adapter.PutIpv6(bad), rc::InvalidIPAddress);
    bad = wanted;
    bad.gateways[0].address = "::";
    EXPECT_EQ(adapter.PutIpv6(bad), rc::InvalidGateway);
    EXPECT_TRUE(calls->log.isEmpty()) << calls->log.join('\n').toStdString();

    calls->failures["CreateUnicastIpAddressEntry"] = ERROR_GEN_FAILURE;
    try {
        adapter.PutIpv6(wanted);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .contains("CreateUnicastIpAddressEntry 2001:db8::5/64 failed: 31"))
            << error.what();
    }
}

TEST(ServiceStepCheck, RefusesWhatTheSystemWouldRefuse)
{
    struct Case {
        ApplyStep step;
        ResultCode code;
    };
    const Case cases[] = {
        {kStatic, rc::Done},
        {{ApplyOperation::EnableStatic, {"127.0.0.1", "255.0.0.0"}}, rc::InvalidIPAddress},
        {{ApplyOperation::EnableStatic, {"10.0.0.1", "255.0.255.0"}}, rc::InvalidSubnetMask},
        {{ApplyOperation::SetGateways, {"10.0.0.1", "1"}}, rc::Done},
        {{ApplyOperation::SetGateways, {"224.0.0.1", "1"}}, rc::InvalidGateway},
        {{ApplyOperation::SetDNSServers, {"10.0.0.53", "ns.example"}}, rc::InvalidIPAddress},
        {{ApplyOperation::SetWINSServer, {"10.0.0.2", ""}}, rc::Done},
        {{ApplyOperation::SetDNSDomain, {""}}, rc::Done},
        {{ApplyOperation::SetDNSDomain, {"corp.example\r\nx"}}, rc::InvalidDomainName},
        {{ApplyOperation::SetComputerName, {"pc-with-more-than-15-characters"}}, rc::Done},
        {{ApplyOperation::SetComputerName, {"pc.example"}}, rc::InvalidHostName},
        {{ApplyOperation::SetHostName, {"pc.corp.example"}}, rc::Done},
        {{ApplyOperation::JoinWorkgroup, {"WORKGROUP"}}, rc::Done},
        {{ApplyOperation::JoinWorkgroup, {"A*B"}}, rc::InvalidParameter},
        {{ApplyOperation::PutAddressing, {"static", "1", "10.0.0.9", "24", "default"}}, rc::Done},
        {{ApplyOperation::PutAddressing, {"static", "1", "0.0.0.0", "24", "none"}},
         rc::InvalidIPAddress},
        {{ApplyOperation::PutAddressing, {"static", "2", "10.0.0.9"}}, rc::InvalidParameter},
        {{ApplyOperation::PutIpv6,
          {"manual", "1", "2001:db8::5", "64", "1", "fe80::1", "0", "2001:db8::53"}},
         rc::Done},
        {{ApplyOperation::PutIpv6, {"off", "0", "0"}}, rc::Done},
        {{ApplyOperation::PutIpv6, {"manual", "1", "2001:db8::5%eth0", "64", "0"}},
         rc::InvalidIPAddress},
        {{ApplyOperation::PutIpv6, {"manual", "1", "2001:db8::5", "0", "0"}},
         rc::InvalidSubnetMask},
        {{ApplyOperation::PutIpv6, {"manual", "0", "1", "ff02::2", "0"}}, rc::InvalidGateway},
        {{ApplyOperation::PutIpv6, {"manual", "0", "0", "10.0.0.53"}}, rc::InvalidIPAddress},
        {{ApplyOperation::PutIpv6, {"dhcp", "0", "0"}}, rc::InvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.values.join('|').toStdString());
        EXPECT_EQ(CheckServiceStep(c.step), c.code);
    }
}

} // namespace
} // namespace quillon
