// What the profile editor leaves unmarked, the apply helper takes, and what it marks, the
// helper refuses: one table of values, judged by the window's rows and name fields and by the
// helper's check of a request, which both read through the same validators.
#include "helper/ApplyRunner.h"
#include "lang/LangText.h"
#include "platform/privileged/ApplyRequest.h"
#include "platform/sim/SimPlatform.h"
#include "ui/main/NameFieldMarks.h"
#include "ui/widgets/OctetRowBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace quillon;

// Each kind picks a control in WindowTakes and a request step in StepWith. A kind added here needs
// a case in both: without one, WindowTakes returns nullopt and the comparison is skipped, while
// StepWith sends the value as a DNS domain.
enum class Kind {
    Address,
    Mask,
    Gateway,
    Metric,
    Server,
    ComputerName,
    Workgroup,
    Domain,
    Adapter
};
// Lets a Kind travel through the addColumn and QFETCH of the table, which store values by meta
// type. The macro has to stand at global scope, hence outside the namespace below.
Q_DECLARE_METATYPE(Kind)

namespace {

// A row whose text equals this counts as not taken, even if it reports no problem.
const QString kEmptyRow = QStringLiteral("...");

// The window's judgement; nullopt where the window has no field for the value (metrics and
// adapter names are never typed).
std::optional<bool> WindowTakes(Kind kind, const QString& value)
{
    QWidget window;
    // The rows are declared after their parent, so they are destroyed first and leave it; in the
    // other order the window would try to delete objects on the stack.
    OctetRowBox address(QStringLiteral("lblIP"), OctetEdit::Mode::MainWindow, &window);
    OctetRowBox mask(QStringLiteral("lblSub"), OctetEdit::Mode::MainWindow, &window);
    address.pairWithMask(mask);
    switch (kind) {
    case Kind::Address:
    case Kind::Gateway:
    case Kind::Server:
        // Address, gateway and server all go through this one row, so the window side judges them
        // alike. The mask row paired with it stays unfilled here.
        address.setDotted(value);
        return address.dotted() != kEmptyRow && !address.Problem();
    case Kind::Mask:
        mask.setDotted(value);
        return mask.dotted() != kEmptyRow && !mask.Problem();
    case Kind::ComputerName:
        return NameProblem(NameField::ComputerName, value).isEmpty();
    case Kind::Workgroup:
        return NameProblem(NameField::Workgroup, value).isEmpty();
    case Kind::Domain:
        return NameProblem(NameField::DnsDomain, value).isEmpty();
    case Kind::Metric:
    case Kind::Adapter:
        return std::nullopt;
    }
    return std::nullopt;
}

ApplyStep StepWith(Kind kind, const QString& value)
{
    switch (kind) {
    case Kind::Address:
        return {ApplyOperation::EnableStatic, {value, QStringLiteral("255.255.0.0")}};
    case Kind::Mask:
        return {ApplyOperation::EnableStatic, {QStringLiteral("10.9.0.9"), value}};
    case Kind::Gateway:
        return {ApplyOperation::SetGateways, {value, QStringLiteral("1")}};
    case Kind::Metric:
        return {ApplyOperation::SetGateways, {QStringLiteral("10.9.0.1"), value}};
    case Kind::Server:
        return {ApplyOperation::SetDNSServers, {value}};
    case Kind::ComputerName:
        return {ApplyOperation::SetComputerName, {value}};
    case Kind::Workgroup:
        return {ApplyOperation::JoinWorkgroup, {value}};
    case Kind::Domain:
    // HelperTakes handles this kind before it calls StepWith, so only Domain really reaches the
    // return below.
    case Kind::Adapter:
        break;
    }
    return {ApplyOperation::SetDNSDomain, {value}};
}

} // namespace

class ValuesAgreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowAndHelperTakeTheSameValues_data();
    void windowAndHelperTakeTheSameValues();

private:
    bool HelperTakes(Kind kind, const QString& value) const;

    // Holds machine.json for as long as the test object lives; the directory is deleted with it.
    QTemporaryDir folder_;
};

void ValuesAgreeTest::initTestCase()
{
    SelectLanguage(QStringLiteral("en"));
    // The file is closed, and so flushed, when this local goes out of scope, before a data row
    // makes HelperTakes read it.
    QFile file(folder_.filePath("machine.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"hostName": "before-pc", "workgroup": "BEFORE", "adapters": [
        {"SettingID": "{eth0}", "MACAddress": "52:54:00:12:34:56", "IPEnabled": "True",
         "IPAddress": ["10.1.0.5"], "IPSubnet": ["255.255.255.0"]}]})");
}

// The helper checks a request whole before it applies any of it: taken means not refused.
bool ValuesAgreeTest::HelperTakes(Kind kind, const QString& value) const
{
    // An adapter name belongs to the request itself, not to a step, so it is judged by decoding an
    // encoded request without steps; no machine is needed.
    if (kind == Kind::Adapter)
        return DecodeApplyRequest(EncodeApplyRequest({value, {}})).request.has_value();
    // A new machine object is built for each value, so none is carried from one row to the next.
    SimPlatform machine(folder_.filePath("machine.json"));
    return RunApplyRequest({QStringLiteral("eth0"), {StepWith(kind, value)}}, machine.adapters(),
                           machine.identity())
        .refusal.isEmpty();
}

void ValuesAgreeTest::windowAndHelperTakeTheSameValues_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    const auto row = [](const char* name, Kind kind, const QString& value, bool taken) {
        QTest::newRow(name) << kind << value << taken;
    };
    row("address", Kind::Address, "192.168.1.10", true);
    row("address with leading zeros", Kind::Address, "010.000.000.001", true);
    row("address of this network", Kind::Address, "0.0.0.0", false);
    row("multicast address", Kind::Address, "224.0.0.1", false);
    row("broadcast address", Kind::Address, "255.255.255.255", false);
    row("mask", Kind::Mask, "255.255.240.0", true);
    row("host mask", Kind::Mask, "255.255.255.255", true);
    // In bits, ones follow zeros here, so no single prefix length describes it.
    row("mask with a gap", Kind::Mask, "255.0.255.0", false);
    row("mask without a network part", Kind::Mask, "0.0.0.0", false);
    row("gateway", Kind::Gateway, "10.9.0.1", true);
    row("reserved gateway", Kind::Gateway, "240.0.0.1", false);
    row("server", Kind::Server, "10.0.0.53", true);
    row("server of this network", Kind::Server, "0.1.2.3", false);
    // This row and the next two pin the range to 1 through 9999.
    row("metric", Kind::Metric, "9999", true);
    row("metric 0", Kind::Metric, "0", false);
    row("metric too high", Kind::Metric, "10000", false);
    row("metric with a sign", Kind::Metric, "+5", false);
    row("PC name", Kind::ComputerName, "office-pc", true);
    row("PC name of 15", Kind::ComputerName, "abcdefghijklmno", true);
    row("PC name of 16", Kind::ComputerName, "abcdefghijklmnop", false);
    row("PC name with an underscore", Kind::ComputerName, "office_pc", false);
    row("PC name with a hyphen first", Kind::ComputerName, "-pc", false);
    row("PC name with a letter beyond ASCII", Kind::ComputerName, "büro", false);
    row("workgroup", Kind::Workgroup, "OFFICE WG", true);
    row("workgroup with an equals sign", Kind::Workgroup, "A=B", false);
    // U+202E turns the reading direction, so the name would be displayed differently from what it
    // holds.
    row("workgroup with a bidi override", Kind::Workgroup, "EVIL\u202eWG", false);
    row("workgroup with a blank at its end", Kind::Workgroup, "OFFICE ", false);
    row("workgroup of 16", Kind::Workgroup, "ABCDEFGHIJKLMNOP", false);
    // One dot at the end is taken, while two in a row, two rows below, leave an empty label and
    // are refused.
    row("DNS domain", Kind::Domain, "corp.example.", true);
    row("DNS domain with a blank", Kind::Domain, "corp example", false);
    row("DNS domain with an empty label", Kind::Domain, "corp..example", false);
    row("DNS domain with a line break", Kind::Domain, "corp.example\n", false);
    // Three letters and twelve digits make 15 characters, the longest name taken; the next row
    // adds one.
    row("adapter of 15", Kind::Adapter, "enx0123456789ab", true);
    row("adapter of 16", Kind::Adapter, "enx0123456789abc", false);
    row("adapter as a path", Kind::Adapter, "../etc", false);
}

void ValuesAgreeTest::windowAndHelperTakeTheSameValues()
{
    QFETCH(Kind, kind);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    // Both sides are compared with the table, not with each other. QCOMPARE leaves the function
    // when it fails, so the window is not asked once the helper disagrees.
    QCOMPARE(HelperTakes(kind, value), taken);
    if (const std::optional<bool> window = WindowTakes(kind, value))
        QCOMPARE(*window, taken);
}

QTEST_MAIN(ValuesAgreeTest)
#include "ValuesAgreeTest.moc"
