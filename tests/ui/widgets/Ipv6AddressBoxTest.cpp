/*
 * Checks how IPv6 text is read, first by the validators alone and then through the widgets that
 * take it from a user. The table tests feed UsableIpv6Address and UsableIpv6Entry and compare the
 * one normal form that comes back. The widget tests type or paste with real key events, then
 * compare what the fields show with what entry() returns, which may differ in spelling. The last
 * test pastes into an IPv4 row and checks the message it marks. Key events need an active window
 * with the focus set, so each typing test shows its widget first.
 */
#include "ui/widgets/Ipv6AddressBox.h"

#include "lang/LangText.h"
#include "ui/widgets/OctetRowBox.h"
#include "validation/Ipv6Text.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using quillon::Ipv6AddressBox;

// Qt Test runs a slot whose name ends in _data before the slot of the same name without the
// ending, so the two must be renamed together.
class Ipv6AddressBoxTest : public QObject {
    Q_OBJECT
private slots:
    void readsAddresses_data();
    void readsAddresses();
    void readsEntriesWithPrefix_data();
    void readsEntriesWithPrefix();
    void typingAndPastingFillTheFields_data();
    void typingAndPastingFillTheFields();
    void aStoredEntryIsShownAsItIs();
    void octetRowTellsWhereAPastedIpv6AddressGoes();
};

void Ipv6AddressBoxTest::readsAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("compressed"); // empty: refused
    const auto row = [](const char* name, const char* text, const char* compressed) {
        QTest::newRow(name) << QString(text) << QString(compressed);
    };
    row("compressed", "2001:db8::5", "2001:db8::5");
    row("full, upper case", "2001:0DB8:0000:0000:0000:0000:0000:0005", "2001:db8::5");
    row("link-local gateway", "fe80::1", "fe80::1");
    // The zeros form a run of two groups and a run of three; only the longer becomes "::", since a
    // second "::" would make the address ambiguous.
    row("the longest zero run", "2001:0:0:1:0:0:0:1", "2001:0:0:1::1");
    row("the first of equal runs", "2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1");
    row("one zero group stays", "2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1");
    // Seven groups are written, so "::" stands for a single zero group, which comes back as a
    // plain 0.
    row(":: for one group", "1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0");
    // The last four bytes become two hex groups: 192.0 is c000, and 2.1 is 0201, written 201.
    row("dotted tail", "64:ff9b::192.0.2.1", "64:ff9b::c000:201");
    row("zone id", "fe80::1%eth0", "");
    row("brackets", "[2001:db8::5]", "");
    row("blank", " 2001:db8::5", "");
    row("two ::", "1::2::3", "");
    row("three colons", "2001:db8:::5", "");
    row("nine groups", "1:2:3:4:5:6:7:8:9", "");
    row("seven groups", "1:2:3:4:5:6:7", "");
    row("five digits", "12345::1", "");
    row("not hex", "g::1", "");
    row("dotted tail with leading zero", "64:ff9b::192.0.02.1", "");
    row("dotted tail too big", "64:ff9b::192.0.2.256", "");
    row("IPv4", "192.0.2.1", "");
    // A dotted tail alone is no reason for refusal, as the 64:ff9b row shows; it is this mapped
    // form that is refused.
    row("IPv4 in IPv6 form", "::ffff:192.0.2.1", "");
    row("unspecified", "::", "");
    row("loopback", "::1", "");
    row("multicast", "ff02::1", "");
    row("empty", "", "");
}

void Ipv6AddressBoxTest::readsAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, compressed);
    // A refusal arrives as nullopt and is turned into an empty string, which is what the table
    // holds for it.
    QCOMPARE(quillon::UsableIpv6Address(text).value_or(QString()), compressed);
}

void Ipv6AddressBoxTest::readsEntriesWithPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry"); // empty: refused
    // The address part is normalised while the length is kept. The rows below accept 1 to 128 and
    // refuse 0, 129, a leading zero and a missing length.
    QTest::newRow("/64") << "2001:0db8::0005/64"
                         << "2001:db8::5/64";
    QTest::newRow("/128") << "2001:db8::5/128"
                          << "2001:db8::5/128";
    QTest::newRow("/1") << "2001:db8::5/1"
                        << "2001:db8::5/1";
    QTest::newRow("/0") << "2001:db8::5/0"
                        << "";
    QTest::newRow("/129") << "2001:db8::5/129"
                          << "";
    QTest::newRow("/064") << "2001:db8::5/064"
                          << "";
    QTest::newRow("no length") << "2001:db8::5/"
                               << "";
    QTest::newRow("no prefix") << "2001:db8::5"
                               << "";
    QTest::newRow("zone before prefix") << "fe80::5%eth0/64"
                                        << "";
    QTest::newRow("multicast") << "ff02::1/64"
                               << "";
}

void Ipv6AddressBoxTest::readsEntriesWithPrefix()
{
    QFETCH(QString, text);
    QFETCH(QString, entry);
    QCOMPARE(quillon::UsableIpv6Entry(text).value_or(QString()), entry);
}

void Ipv6AddressBoxTest::typingAndPastingFillTheFields_data()
{
    QTest::addColumn<bool>("withPrefix");
    QTest::addColumn<bool>("paste"); // else typed
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prefix");
    // An empty string and "-" are different results: a box with nothing in it has an empty entry,
    // while one with unusable or incomplete text has no entry at all.
    QTest::addColumn<QString>("entry"); // "-": none
    QTest::newRow("paste address/prefix") << true << true << "2001:db8::5/64"
                                          << "2001:db8::5"
                                          << "64"
                                          << "2001:db8::5/64";
    QTest::newRow("type address/prefix") << true << false << "2001:db8::5/64"
                                         << "2001:db8::5"
                                         << "64"
                                         << "2001:db8::5/64";
    // The field keeps the spelling that was pasted; only the entry is shortened.
    QTest::newRow("paste full form") << true << true << "2001:0db8:0:0:0:0:0:5/48"
                                     << "2001:0db8:0:0:0:0:0:5"
                                     << "48"
                                     << "2001:db8::5/48";
    QTest::newRow("address without prefix") << true << true << "2001:db8::5"
                                            << "2001:db8::5"
                                            << ""
                                            << "-";
    // The paste is still split and shown, so the user can correct the 129, but there is no entry
    // until then.
    QTest::newRow("paste prefix too long") << true << true << "2001:db8::5/129"
                                           << "2001:db8::5"
                                           << "129"
                                           << "-";
    // A zone id makes the whole paste fail, so both fields stay empty and the entry is empty
    // rather than none.
    QTest::newRow("paste zone id") << true << true << "fe80::1%eth0"
                                   << ""
                                   << ""
                                   << "";
    // Typing is filtered key by key: "%", "t" and "h" are dropped, but "e" and "0" are hex digits
    // and land behind fe80::1, giving fe80::1e0. Without a prefix that is no entry.
    QTest::newRow("type zone id") << true << false << "fe80::1%eth0"
                                  << "fe80::1e0"
                                  << ""
                                  << "-";
    QTest::newRow("gateway") << false << true << "FE80::0001"
                             << "FE80::0001"
                             << ""
                             << "fe80::1";
    // Without a prefix field there is nowhere for the 64 to go, so nothing of the text is taken.
    QTest::newRow("gateway with prefix") << false << true << "fe80::1/64"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("gateway with zone") << false << true << "fe80::1%2"
                                       << ""
                                       << ""
                                       << "";
}

void Ipv6AddressBoxTest::typingAndPastingFillTheFields()
{
    QFETCH(bool, withPrefix);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, address);
    QFETCH(QString, prefix);
    QFETCH(QString, entry);
    Ipv6AddressBox box(QStringLiteral("txtIPv6"),
                       withPrefix ? Ipv6AddressBox::Prefix::Shown : Ipv6AddressBox::Prefix::None);
    box.show();
    box.activateWindow();
    // Focus, and with it the typed keys, depends on the window being active; the test stops here
    // if it does not become so.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QLineEdit* field = box.addressField();
    field->setFocus();
    if (paste) {
        // Pasting by clipboard and shortcut goes through the field's own paste handling, which
        // setText on the field would pass by.
        QApplication::clipboard()->setText(input);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Keys go where the focus is, as a user's do: a "/" moves it to the prefix field.
        for (const QChar c : input)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    QCOMPARE(field->text(), address);
    if (withPrefix)
        QCOMPARE(box.prefixField()->text(), prefix);
    QCOMPARE(box.entry().value_or(QStringLiteral("-")), entry);
}

void Ipv6AddressBoxTest::aStoredEntryIsShownAsItIs()
{
    Ipv6AddressBox box(QStringLiteral("txtIPv6"), Ipv6AddressBox::Prefix::Shown);
    // setEntry shows text that a paste would refuse, zone id included, so a stored value stays
    // visible; entry() still judges it and returns none.
    box.setEntry(QStringLiteral("fe80::1%eth0/64"));
    QCOMPARE(box.addressField()->text(), QStringLiteral("fe80::1%eth0"));
    QCOMPARE(box.prefixField()->text(), QStringLiteral("64"));
    QVERIFY(!box.entry());
    box.setEntry(QString());
    // Clearing the box gives an entry that is present and empty, not the missing one checked
    // above.
    QCOMPARE(box.entry(), QString());
}

void Ipv6AddressBoxTest::octetRowTellsWhereAPastedIpv6AddressGoes()
{
    quillon::OctetRowBox row(QStringLiteral("lblIP"), quillon::OctetEdit::Mode::MainWindow,
                             nullptr);
    row.show();
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // others may then be plain braces. Text that looks like IPv6, even with a zone id, gets its
    // own message, and other text the general one.
    for (const auto& [text, message] :
         {std::pair{"2001:db8::5/64", quillon::Text::Ipv6PasteRefused},
          {"fe80::1%eth0", quillon::Text::Ipv6PasteRefused},
          {"gateway", quillon::Text::PasteRefused}}) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        row.field(0)->setFocus();
        QTest::keyClick(row.field(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(row.markedProblem(), quillon::LangText(message));
    }
}

QTEST_MAIN(Ipv6AddressBoxTest)
#include "Ipv6AddressBoxTest.moc"
