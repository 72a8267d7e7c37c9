/*
 * Drives octet entry fields with simulated keys, clicks and pastes, and checks the text, focus,
 * selection, signals and marked problems that follow. Single fields are tried in a Row of four;
 * behaviour that spans address, mask and gateway uses ThreeRows or row boxes built in the test.
 * Slots ending in _data fill a table, and the slot of the same name fetches one table row at a
 * time by column name. Focus decides which field gets the next key, so both fixtures wait for an
 * active window before a test types. The clipboard and the chosen language outlive a single test,
 * so a test sets them itself before it relies on them.
 */
#include "ui/widgets/OctetEdit.h"

#include "lang/LangText.h"
#include "ui/widgets/OctetRowBox.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

using quillon::OctetEdit;
using quillon::OctetRowBox;

namespace {

// A field tells its mistakes beside itself; a modal box would wait for a click that no test
// makes. Should one open, it is closed and its text kept, so the test fails saying what it was.
class NoModalBox {
public:
    // A modal box runs an event loop of its own, and the timer goes on firing inside it. That is
    // how the box gets closed while the call that opened it is still waiting.
    NoModalBox()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                // A message box is known by its text, another modal widget by its object name.
                text = box ? box->text() : modal->objectName();
                modal->close();
            }
        });
        timer_.start(10);
    }
    // Stays empty as long as no modal widget was caught, so tests compare it with an empty string
    // at their end.
    QString text;

private:
    // Goes away with this object, so the lambda that captured this cannot run after it.
    QTimer timer_;
};

// How a user pastes into a field: the shortcut, the context menu's Paste, a middle click.
enum class PasteRoute { Shortcut, ContextMenu, MiddleClick };

// The offscreen platform has no selection, so there the middle click is not tried.
bool CanPasteBy(PasteRoute route)
{
    return route != PasteRoute::MiddleClick || QApplication::clipboard()->supportsSelection();
}

// Returns after the paste has been delivered, so the caller can check the field at once. The text
// is put in place first, because the field reads it at the moment of pasting.
void PasteInto(OctetEdit* field, PasteRoute route, const QString& text)
{
    switch (route) {
    case PasteRoute::Shortcut:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteRoute::ContextMenu:
        QApplication::clipboard()->setText(text);
        // The menu opens modally; its Paste is chosen once it shows.
        QTimer::singleShot(50, [] {
            // The context menu is a popup, so it is found as the active popup widget, not as the
            // active modal one.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            const QList<QAction*> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
                // Looked up through QLineEdit's own translation, so it matches whatever language
                // the menu has. Only the start is compared, as the shortcut may follow in the
                // action's text.
                return action->text().startsWith(QLineEdit::tr("&Paste"));
            });
            QVERIFY(paste != actions.end());
            (*paste)->trigger();
            // Triggering an action from code does not close its menu. Without this the menu's
            // event loop would go on and the sendEvent below would not return.
            menu->close();
        });
        {
            // The event carries the same point twice, in the field's coordinates and in the
            // screen's, where the menu is placed.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    field->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(field, &event);
        }
        break;
    case PasteRoute::MiddleClick:
        // A middle click pastes the selection, which is kept apart from the ordinary clipboard, so
        // the text has to go there.
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton, {}, QPoint(2, 2));
        break;
    }
}

} // namespace

// One row of four fields followed by a plain edit, in a window that has the focus.
class Row {
public:
    // lastKeepsFocus is handed to the fourth field: true makes it keep the focus once it is full
    // instead of passing it on to the plain edit.
    explicit Row(OctetEdit::Mode mode, bool lastKeepsFocus = false)
    {
        auto* layout = new QHBoxLayout(&window);
        for (auto*& field : fields) {
            // Creation order is also Qt's default Tab order, so the fields follow one another from
            // left to right and the plain edit comes last.
            field = new OctetEdit(mode, &window);
            layout->addWidget(field);
        }
        fields[3]->setLastOfRow(lastKeepsFocus);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        // A widget reports hasFocus() only in the active window, so each focus check in the tests
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        fields[0]->setFocus();
    }
    // Parent of the fields and the plain edit: it deletes them when the row goes out of scope, so
    // the pointers below own nothing.
    QWidget window;
    OctetEdit* fields[4] = {};
    QLineEdit* after = nullptr;
};

// Lets a PasteRoute travel through QVariant, which the test tables need. It must stand before the
// first addColumn with this type, and outside the unnamed namespace because it specializes a Qt
// template.
Q_DECLARE_METATYPE(PasteRoute)

class OctetEditTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests; one ending in _data is not a test itself but is
    // called to fill the table for its namesake.
    void typingCorrectsAndMovesOn_data();
    void typingCorrectsAndMovesOn();
    void fullStopMovesOnOnlyFromFilledField();
    void lastFieldOfGroupKeepsFocusAndSelects();
    void pasteTakesOnlyWholeNumbers_data();
    void pasteTakesOnlyWholeNumbers();
    void pastedAddressFillsTheRow_data();
    void pastedAddressFillsTheRow();
    void readsPastedAddresses_data();
    void readsPastedAddresses();
    void masksOfPrefixes();
    void otherKeysInsertNothing();
    void typingOverAnAddressStaysInItsRow_data();
    void typingOverAnAddressStaysInItsRow();
    void shortcutsWorkInTheRow();
    void mistakesAreMarkedWhenTheRowIsLeft_data();
    void mistakesAreMarkedWhenTheRowIsLeft();
    void refusedPasteIsMarkedWithoutAModalBox();
    void notANumberIsReported();
    void clickAndFocusSelectWholeText();
    void programFillCorrectsWithoutMovingFocus();
    void additionalAddressesKeepLeadingZerosAndAlwaysMoveOn();
    void everyKeyIsAnnounced();
};

// Each row has exactly three keys, since the third one is what completes a field: 256 is capped to
// 255, and 012 loses its zero and becomes 12.
void OctetEditTest::typingCorrectsAndMovesOn_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "192"
                           << "192";
    QTest::newRow("too big") << "256"
                             << "255";
    QTest::newRow("two zeros") << "007"
                               << "7";
    QTest::newRow("one zero") << "012"
                              << "12";
    QTest::newRow("all zeros") << "000"
                               << "0";
}

void OctetEditTest::typingCorrectsAndMovesOn()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Row row(OctetEdit::Mode::MainWindow);
    // Two digits may still be followed by a third, so the focus has to stay. For "007" the field
    // holds "00" here, and the 7 then triggers both the correction and the move.
    QTest::keyClicks(row.fields[0], keys.left(2));
    QVERIFY(row.fields[0]->hasFocus());
    QTest::keyClicks(row.fields[0], keys.mid(2));
    QCOMPARE(row.fields[0]->text(), text);
    QVERIFY(row.fields[1]->hasFocus());
}

// An empty field ignores the full stop, so a stray one skips no octet. In a filled field the full
// stop, the comma and the keypad's decimal key all move on, and none of them ends up in the text.
void OctetEditTest::fullStopMovesOnOnlyFromFilledField()
{
    Row row(OctetEdit::Mode::MainWindow);
    QTest::keyClick(row.fields[0], Qt::Key_Period);
    QVERIFY(row.fields[0]->hasFocus());
    QCOMPARE(row.fields[0]->text(), QString());

    QTest::keyClicks(row.fields[0], QStringLiteral("12"));
    QTest::keyClick(row.fields[0], Qt::Key_Period);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("12"));
    QVERIFY(row.fields[1]->hasFocus());

    QTest::keyClicks(row.fields[1], QStringLiteral("4"));
    QTest::keyClick(row.fields[1], Qt::Key_Comma);
    QVERIFY(row.fields[2]->hasFocus());
    QTest::keyClicks(row.fields[2], QStringLiteral("8"));
    // The keypad modifier makes this the decimal key of the number block, which must count as a
    // separator too.
    QTest::keyClick(row.fields[2], Qt::Key_Period, Qt::KeypadModifier);
    QVERIFY(row.fields[3]->hasFocus());
    QCOMPARE(row.fields[2]->text(), QStringLiteral("8"));
}

void OctetEditTest::lastFieldOfGroupKeepsFocusAndSelects()
{
    // With no next field to go to, the full field selects its text, so the next digit starts the
    // octet afresh: 192 followed by 5 gives 5, not 1925.
    Row row(OctetEdit::Mode::MainWindow, true);
    row.fields[3]->setFocus();
    QTest::keyClicks(row.fields[3], QStringLiteral("192"));
    QVERIFY(row.fields[3]->hasFocus());
    QCOMPARE(row.fields[3]->selectedText(), QStringLiteral("192"));
    QTest::keyClicks(row.fields[3], QStringLiteral("5"));
    QCOMPARE(row.fields[3]->text(), QStringLiteral("5"));
}

// Crosses three ways of pasting with eight clipboard texts, 24 rows in all. The field holds a
// selected 12 beforehand, so "12" as the expected text means that nothing was taken.
void OctetEditTest::pasteTakesOnlyWholeNumbers_data()
{
    QTest::addColumn<PasteRoute>("route");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    const std::pair<const char*, PasteRoute> routes[] = {{"Ctrl+V", PasteRoute::Shortcut},
                                                         {"menu", PasteRoute::ContextMenu},
                                                         {"middle", PasteRoute::MiddleClick}};
    for (const auto& [name, route] : routes) {
        // Names each row after its route and its case, such as "menu word", so that a failure
        // tells both.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s %s", name, what);
        };
        row("digit") << route << "7"
                     << "7" << false;
        row("word") << route << "abc"
                    << "12" << true;
        row("address with a word") << route << "10.0.0.1x"
                                   << "12" << true;
        row("octet over 255") << route << "10.0.0.256"
                              << "12" << true;
        row("prefix over 32") << route << "10.0.0.1/33"
                              << "12" << true;
        // Correction begins at three characters. "-5" has two and stays as typed text would, "-12"
        // has three and rises to 0, and "1234" is capped to 255.
        row("short negative stays") << route << "-5"
                                    << "-5" << false;
        row("negative corrected") << route << "-12"
                                  << "0" << false;
        row("long number corrected") << route << "1234"
                                     << "255" << false;
    }
}

// A number replaces the selected octet as typing would; anything that is neither a number nor
// an address is refused with one message, and the field keeps its text.
void OctetEditTest::pasteTakesOnlyWholeNumbers()
{
    QFETCH(PasteRoute, route);
    // QSKIP leaves the test function, so nothing after it runs for this row.
    if (!CanPasteBy(route))
        QSKIP("no selection to paste with the middle button on this platform");
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    Row row(OctetEdit::Mode::MainWindow);
    row.fields[0]->setText(QStringLiteral("12"));
    // The paste must replace the 12. With the cursor merely at its end, pasting 7 would give 127
    // instead of 7.
    row.fields[0]->selectAll();
    // Created before the paste, because a spy records only what is emitted while it exists.
    QSignalSpy refusals(row.fields[0], &OctetEdit::pasteRefused);
    NoModalBox modal;
    PasteInto(row.fields[0], route, clipboard);
    QCOMPARE(row.fields[0]->text(), text);
    QCOMPARE(refusals.count(), refused ? 1 : 0);
    QCOMPARE(modal.text, QString());
}

// Pairs each route with a different field rather than crossing them: reading the address does not
// depend on the route, and the row must fill from its first octet wherever the paste lands.
void OctetEditTest::pastedAddressFillsTheRow_data()
{
    QTest::addColumn<PasteRoute>("route");
    QTest::addColumn<int>("field");
    QTest::newRow("Ctrl+V, first field") << PasteRoute::Shortcut << 0;
    QTest::newRow("menu, third field") << PasteRoute::ContextMenu << 2;
    QTest::newRow("middle click, last field") << PasteRoute::MiddleClick << 3;
}

// A whole address pasted into any field of a row fills its four octets; with a prefix the
// row's mask takes the prefix's mask, and a row without a mask takes the address alone.
void OctetEditTest::pastedAddressFillsTheRow()
{
    QFETCH(PasteRoute, route);
    if (!CanPasteBy(route))
        QSKIP("no selection to paste with the middle button on this platform");
    QFETCH(int, field);
    QWidget window;
    auto* address = new OctetRowBox(QStringLiteral("lblIP"), OctetEdit::Mode::MainWindow, &window);
    auto* mask = new OctetRowBox(QStringLiteral("lblSub"), OctetEdit::Mode::MainWindow, &window);
    auto* gateway =
        new OctetRowBox(QStringLiteral("lblGate"), OctetEdit::Mode::MainWindow, &window);
    // There is no layout in this window, so the boxes are moved apart; otherwise all three would
    // lie on top of each other at the origin.
    mask->move(0, 30);
    gateway->move(0, 60);
    // Only the address row is tied to the mask. The gateway is left unpaired on purpose for the
    // check of a prefix pasted there.
    address->pairWithMask(*mask);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The blanks around the address are dropped and 010 is read as decimal 10. Without a prefix
    // the mask row stays empty.
    PasteInto(address->field(field), route, QStringLiteral(" 192.168.010.7 "));
    QCOMPARE(address->texts(), (quillon::OctetRow{"192", "168", "10", "7"}));
    QCOMPARE(mask->texts(), (quillon::OctetRow{"", "", "", ""}));

    PasteInto(address->field(field), route, QStringLiteral("10.0.0.1/24"));
    QCOMPARE(address->texts(), (quillon::OctetRow{"10", "0", "0", "1"}));
    QCOMPARE(mask->texts(), (quillon::OctetRow{"255", "255", "255", "0"}));

    PasteInto(gateway->field(field), route, QStringLiteral("10.0.0.254/20"));
    QCOMPARE(gateway->texts(), (quillon::OctetRow{"10", "0", "0", "254"}));
    QCOMPARE(mask->texts(), (quillon::OctetRow{"255", "255", "255", "0"}));

    // A mask is written like an address, so its own row takes one by the same path and carries no
    // mark afterwards.
    PasteInto(mask->field(field), route, QStringLiteral("255.255.240.0"));
    QCOMPARE(mask->texts(), (quillon::OctetRow{"255", "255", "240", "0"}));
    QCOMPARE(mask->markedProblem(), QString());
}

void OctetEditTest::readsPastedAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<int>("prefix"); // -1: none; no dotted: refused
    QTest::newRow("plain") << "10.0.0.1"
                           << "10.0.0.1" << -1;
    QTest::newRow("leading zeros") << "010.000.000.001"
                                   << "10.0.0.1" << -1;
    // Zero is a valid prefix and differs from having none, which is why the table uses -1 for a
    // missing one.
    QTest::newRow("prefix 0") << "0.0.0.0/0"
                              << "0.0.0.0" << 0;
    QTest::newRow("prefix 32") << "10.0.0.1/32"
                               << "10.0.0.1" << 32;
    QTest::newRow("octets of 255") << "255.255.255.0"
                                   << "255.255.255.0" << -1;
    QTest::newRow("three parts") << "10.0.1"
                                 << "" << -1;
    QTest::newRow("five parts") << "10.0.0.1.2"
                                << "" << -1;
    QTest::newRow("empty part") << "10..0.1"
                                << "" << -1;
    // After the slash a prefix length is accepted but not a dotted mask, and the whole text is
    // refused, not just its tail.
    QTest::newRow("mask instead of prefix") << "10.0.0.1/255.0.0.0"
                                            << "" << -1;
}

void OctetEditTest::readsPastedAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, dotted);
    QFETCH(int, prefix);
    const auto read = OctetEdit::ReadPastedAddress(text);
    // An empty dotted column stands for a refusal, so a value must come back exactly when that
    // column is filled.
    QCOMPARE(read.has_value(), !dotted.isEmpty());
    if (read) {
        QCOMPARE(read->dotted, dotted);
        QCOMPARE(read->prefixLength.value_or(-1), prefix);
    }
}

// Takes both ends of the range and two prefixes that end inside an octet. Of 20 bits, 16 fill two
// octets and 4 remain, 11110000 in binary or 240; of 31 bits, 7 remain in the last octet, which is
// 254.
void OctetEditTest::masksOfPrefixes()
{
    QCOMPARE(OctetRowBox::MaskOfPrefix(0), QStringLiteral("0.0.0.0"));
    QCOMPARE(OctetRowBox::MaskOfPrefix(20), QStringLiteral("255.255.240.0"));
    QCOMPARE(OctetRowBox::MaskOfPrefix(31), QStringLiteral("255.255.255.254"));
    QCOMPARE(OctetRowBox::MaskOfPrefix(32), QStringLiteral("255.255.255.255"));
}

void OctetEditTest::otherKeysInsertNothing()
{
    Row row(OctetEdit::Mode::MainWindow);
    QTest::keyClicks(row.fields[0], QStringLiteral("a Z-!/"));
    QTest::keyClick(row.fields[0], Qt::Key_Space);
    QTest::keyClick(row.fields[0], Qt::Key_Minus);
    QCOMPARE(row.fields[0]->text(), QString());
    // The letter between the digits is dropped, and two digits do not complete the field, so it
    // still has the focus for the editing keys below.
    QTest::keyClicks(row.fields[0], QStringLiteral("4x5"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("45"));
    QTest::keyClick(row.fields[0], Qt::Key_Backspace);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("4"));
    // Home puts the cursor before the 4, because Delete removes the character after the cursor.
    QTest::keyClick(row.fields[0], Qt::Key_Home);
    QTest::keyClick(row.fields[0], Qt::Key_Delete);
    QCOMPARE(row.fields[0]->text(), QString());
    QTest::keyClick(row.fields[0], Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("7"));
}

// Three rows as the main window and the additional addresses window have them: an address, its
// mask and a gateway, each with a field of its own after it in the focus chain.
class ThreeRows {
public:
    // Builds the rows from top to bottom, which is also their Tab order, and ends with a plain
    // edit that takes the focus when a test leaves a row.
    explicit ThreeRows(OctetEdit::Mode mode)
    {
        auto* layout = new QVBoxLayout(&window);
        for (auto& [row, name] : {std::pair{&ip, "lblIP"}, {&mask, "lblSub"}, {&gate, "lblGate"}}) {
            *row = new OctetRowBox(QLatin1String(name), mode, &window);
            layout->addWidget(*row);
        }
        // Both boxes must exist by now, as the mask is passed by reference.
        ip->pairWithMask(*mask);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Gives the object name of the box that holds the focused field, or "none" when the focus is
    // elsewhere, as in the plain edit.
    QString focusedRow() const
    {
        for (OctetRowBox* row : {ip, mask, gate}) {
            for (OctetEdit* field : row->fields()) {
                if (field->hasFocus())
                    return row->objectName();
            }
        }
        return QStringLiteral("none");
    }
    // The focus comes into the field from elsewhere, as by Tab, and selects its text.
    void enter(OctetEdit* field)
    {
        // Setting the focus on a field that already has it sends no focus event and so would
        // select nothing; the detour through the plain edit makes it a real entry.
        after->setFocus();
        field->setFocus();
    }
    QWidget window;
    OctetRowBox* ip = nullptr;
    OctetRowBox* mask = nullptr;
    OctetRowBox* gate = nullptr;
    QLineEdit* after = nullptr;
};

// Needed for the mode column of the table below, as for PasteRoute above.
Q_DECLARE_METATYPE(OctetEdit::Mode)

// Each key goes to the field that has the focus then, as a keyboard's would.
void TypeWhereTheFocusIs(const QString& keys)
{
    // The focus widget is asked for again at each key, since the key before may have moved the
    // focus to another field.
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// Runs five typed texts in both modes, ten rows in all. The last three columns hold the rows' full
// contents afterwards, so a digit that strays into a neighbouring row shows up.
void OctetEditTest::typingOverAnAddressStaysInItsRow_data()
{
    QTest::addColumn<OctetEdit::Mode>("mode");
    QTest::addColumn<QString>("row"); // where typing starts, in its first field
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gate");
    const std::pair<const char*, OctetEdit::Mode> modes[] = {
        {"main", OctetEdit::Mode::MainWindow},
        {"additional", OctetEdit::Mode::AdditionalAddresses}};
    for (const auto& [name, mode] : modes) {
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", name, what);
        };
        // Start: 10.77.0.10 / 255.255.0.0 / 10.77.0.1.
        row("full stop after three digits") << mode << "ip"
                                            << "192.168.1.20"
                                            << "192.168.1.20"
                                            << "255.255.0.0"
                                            << "10.77.0.1";
        row("three digits in the last field") << mode << "ip"
                                              << "10.0.0.100"
                                              << "10.0.0.100"
                                              << "255.255.0.0"
                                              << "10.77.0.1";
        // The last field is already full after 254. The full stop behind it must neither be
        // inserted nor push the focus into the mask row.
        row("full stop after the last field") << mode << "ip"
                                              << "172.16.254.254."
                                              << "172.16.254.254"
                                              << "255.255.0.0"
                                              << "10.77.0.1";
        // Each 255 moves on by itself and is then followed by a typed full stop. If that stop
        // counted again, an octet would be skipped.
        row("a mask of 255s") << mode << "mask"
                              << "255.255.255.0"
                              << "10.77.0.10"
                              << "255.255.255.0"
                              << "10.77.0.1";
        row("short octets") << mode << "gate"
                            << "1.2.3.4"
                            << "10.77.0.10"
                            << "255.255.0.0"
                            << "1.2.3.4";
    }
}

// A full stop typed right after the field moved on by itself is that move, not a second one,
// and no digit runs on into the next row.
void OctetEditTest::typingOverAnAddressStaysInItsRow()
{
    QFETCH(OctetEdit::Mode, mode);
    QFETCH(QString, row);
    QFETCH(QString, typed);
    ThreeRows rows(mode);
    rows.ip->setDotted(QStringLiteral("10.77.0.10"));
    rows.mask->setDotted(QStringLiteral("255.255.0.0"));
    rows.gate->setDotted(QStringLiteral("10.77.0.1"));
    OctetRowBox* start = row == u"ip" ? rows.ip : row == u"mask" ? rows.mask : rows.gate;
    rows.enter(start->field(0));
    TypeWhereTheFocusIs(typed);
    // QTEST compares with the table column of the given name, so these three need no QFETCH.
    QTEST(rows.ip->dotted(), "ip");
    QTEST(rows.mask->dotted(), "mask");
    QTEST(rows.gate->dotted(), "gate");
    QCOMPARE(rows.focusedRow(), start->objectName());
}

void OctetEditTest::shortcutsWorkInTheRow()
{
    ThreeRows rows(OctetEdit::Mode::MainWindow);
    rows.ip->setDotted(QStringLiteral("10.0.0.1"));
    OctetEdit* first = rows.ip->field(0);
    rows.enter(first);
    // Entering the field has selected its text already; without this the check of Ctrl+A would
    // pass even if the shortcut did nothing.
    first->deselect();
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(first->selectedText(), QStringLiteral("10"));
    QTest::keyClick(first, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10"));
    // An empty octet leaves its place between the dots, so the cut address begins with a dot.
    QCOMPARE(rows.ip->dotted(), QStringLiteral(".0.0.1"));
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows.ip->dotted(), QStringLiteral("10.0.0.1"));

    // Typing moves along the row; one undo after another takes it back step by step.
    first->selectAll();
    // The digits 192 replace the selected 10 and fill the field, the full stop is swallowed, and 5
    // replaces the selected 0 of the second field.
    TypeWhereTheFocusIs(QStringLiteral("192.5"));
    QCOMPARE(rows.ip->dotted(), QStringLiteral("192.5.0.1"));
    // The focus is in the second field now, so the first undo takes back the 5 and brings its 0
    // back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows.ip->dotted(), QStringLiteral("192.0.0.1"));
    // Three more steps, for the digits of 192, bring back the 10. The undo therefore has to cross
    // from the second field into the first, which is why the focus widget is asked for each time.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows.ip->dotted(), QStringLiteral("10.0.0.1"));
    // A box made with the name lblIP bears the object name lblIPBox.
    QCOMPARE(rows.focusedRow(), QStringLiteral("lblIPBox"));

    // A known other text on the clipboard proves that the copy below really wrote to it.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    rows.ip->field(3)->setFocus();
    // Nothing is selected by hand here: receiving the focus has selected the octet.
    QTest::keyClick(rows.ip->field(3), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1"));
}

// The reason travels as an int with 0 for none, so a text number used here must not be 0 itself.
void OctetEditTest::mistakesAreMarkedWhenTheRowIsLeft_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("reason"); // 0: none
    QTest::newRow("an address as the mask") << "mask"
                                            << "10.1.2.3" << int(quillon::Text::NotAMask);
    QTest::newRow("a mask with a gap") << "mask"
                                       << "255.0.255.0" << int(quillon::Text::NotAMask);
    QTest::newRow("a good mask") << "mask"
                                 << "255.255.252.0" << 0;
    QTest::newRow("an address as the address") << "ip"
                                               << "10.1.2.3" << 0;
    // Three octets are typed and the fourth stays empty, which makes the address incomplete rather
    // than wrong.
    QTest::newRow("a field left empty") << "gate"
                                        << "10.1.2" << int(quillon::Text::AddressIncomplete);
    // Judged as the activation and the apply helper judge them.
    QTest::newRow("a mask without a network part") << "mask"
                                                   << "0.0.0.0" << int(quillon::Text::NotAMask);
    QTest::newRow("a multicast gateway") << "gate"
                                         << "224.0.0.1" << int(quillon::Text::NoApplicableAddress);
    QTest::newRow("an address of this network") << "ip"
                                                << "0.1.2.3" << int(quillon::Text::NoApplicableAddress);
    QTest::newRow("the broadcast address") << "ip"
                                           << "255.255.255.255" << int(quillon::Text::NoApplicableAddress);
}

// Leaving a row that no activation could use marks it with the reason as its tool tip; the
// row is taken as it is all the same, so a tab change saves it.
void OctetEditTest::mistakesAreMarkedWhenTheRowIsLeft()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(int, reason);
    // Chosen before the rows are built, so the mark and the expected text come from the same
    // language.
    quillon::SelectLanguage(QStringLiteral("de"));
    ThreeRows rows(OctetEdit::Mode::MainWindow);
    OctetRowBox* typedInto = row == u"ip" ? rows.ip : row == u"mask" ? rows.mask : rows.gate;
    rows.enter(typedInto->field(0));
    TypeWhereTheFocusIs(typed);
    // While the focus is still in the row nothing is marked, as the user may not have finished;
    // moving to the plain edit is what brings the judgement.
    QCOMPARE(typedInto->markedProblem(), QString());
    rows.after->setFocus();
    // The text for an unusable address has a placeholder for that address, so it is filled in
    // here; the other reasons are compared as they are.
    const QString expected = reason == 0 ? QString()
        : reason == int(quillon::Text::NoApplicableAddress)
        ? quillon::LangText(quillon::Text::NoApplicableAddress).arg(typed)
        : quillon::LangText(static_cast<quillon::Text>(reason));
    QCOMPARE(typedInto->markedProblem(), expected);
    // The third field is looked at whatever the mistake was, because the reason is shown on the
    // row's fields and not just on the box.
    QCOMPARE(typedInto->field(2)->toolTip(), expected);
    // Compared by its start because an empty last octet leaves a trailing dot: 10.1.2 reads back
    // as "10.1.2.".
    QVERIFY(typedInto->dotted().startsWith(typed));

    typedInto->setDotted(typedInto == rows.mask ? QStringLiteral("255.255.255.0")
                                                : QStringLiteral("10.0.0.1"));
    QCOMPARE(typedInto->markedProblem(), QString());
}

void OctetEditTest::refusedPasteIsMarkedWithoutAModalBox()
{
    quillon::SelectLanguage(QStringLiteral("de"));
    ThreeRows rows(OctetEdit::Mode::MainWindow);
    rows.gate->setDotted(QStringLiteral("10.0.0.1"));
    rows.gate->field(1)->setFocus();
    NoModalBox modal;
    QApplication::clipboard()->setText(QStringLiteral("gateway"));
    QTest::keyClick(rows.gate->field(1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rows.gate->dotted(), QStringLiteral("10.0.0.1"));
    // A refused paste is marked at once, unlike a wrong address, which waits until the row is
    // left.
    QCOMPARE(rows.gate->markedProblem(), quillon::LangText(quillon::Text::PasteRefused));
    // Long enough for the watcher's 10 ms timer to fire, so a box that opened only after the key
    // was handled would be caught too.
    QTest::qWait(50);
    QCOMPARE(modal.text, QString());
}

// The pasted "-5" is a number by itself and so is not refused, but behind the typed 1 it gives
// "1-5". That has three characters and no value to correct, so the field reports it once, leaves
// the text and keeps the focus.
void OctetEditTest::notANumberIsReported()
{
    Row row(OctetEdit::Mode::MainWindow);
    QSignalSpy spy(row.fields[0], &OctetEdit::notANumber);
    QTest::keyClicks(row.fields[0], QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(row.fields[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("1-5"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(row.fields[0]->hasFocus());
}

void OctetEditTest::clickAndFocusSelectWholeText()
{
    Row row(OctetEdit::Mode::MainWindow);
    row.fields[1]->setText(QStringLiteral("17"));
    row.fields[2]->setText(QStringLiteral("33"));
    QSignalSpy clicks(row.fields[1], &OctetEdit::clicked);
    // In a plain line edit a click just places the cursor; here it has to select the whole octet,
    // as receiving the focus does, and be announced once.
    QTest::mouseClick(row.fields[1], Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(row.fields[1]->selectedText(), QStringLiteral("17"));
    QCOMPARE(clicks.count(), 1);
    row.fields[2]->setFocus();
    QCOMPARE(row.fields[2]->selectedText(), QStringLiteral("33"));
    QTest::keyClicks(row.fields[2], QStringLiteral("9"));
    QCOMPARE(row.fields[2]->text(), QStringLiteral("9"));
}

// Text set from code gets the same correction as typed text, but a full field must not move on, or
// loading a profile would pull the focus away from where the user is.
void OctetEditTest::programFillCorrectsWithoutMovingFocus()
{
    Row row(OctetEdit::Mode::MainWindow);
    row.after->setFocus();
    row.fields[0]->setText(QStringLiteral("010"));
    row.fields[1]->setText(QStringLiteral("300"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("10"));
    QCOMPARE(row.fields[1]->text(), QStringLiteral("255"));
    QVERIFY(row.after->hasFocus());
}

// In this mode 012 and 000 keep their zeros, while a value above 255 is still capped. The pasted
// 1234 stays because it has four characters; in the main window's mode the same text becomes 255.
void OctetEditTest::additionalAddressesKeepLeadingZerosAndAlwaysMoveOn()
{
    Row row(OctetEdit::Mode::AdditionalAddresses, true);
    QTest::keyClicks(row.fields[0], QStringLiteral("012"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("012"));
    QVERIFY(row.fields[1]->hasFocus());
    QTest::keyClicks(row.fields[1], QStringLiteral("999"));
    QCOMPARE(row.fields[1]->text(), QStringLiteral("255"));
    QVERIFY(row.fields[2]->hasFocus());
    row.fields[3]->setFocus();
    QTest::keyClicks(row.fields[3], QStringLiteral("000"));
    QCOMPARE(row.fields[3]->text(), QStringLiteral("000"));
    QVERIFY(row.fields[3]->hasFocus()); // the row's last field keeps it
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    row.fields[2]->setFocus();
    QTest::keyClick(row.fields[2], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[2]->text(), QStringLiteral("1234")); // only exactly three are corrected
}

// Counts a digit, a letter that is not inserted and an arrow key, so the signal must come for a
// key before it is known whether the key changes the text.
void OctetEditTest::everyKeyIsAnnounced()
{
    Row row(OctetEdit::Mode::MainWindow);
    QSignalSpy spy(row.fields[0], &OctetEdit::keyDown);
    QTest::keyClicks(row.fields[0], QStringLiteral("1a"));
    QTest::keyClick(row.fields[0], Qt::Key_Left);
    QCOMPARE(spy.count(), 3);
}

// Creates the QApplication that widgets, clipboard and focus need before the first test runs.
QTEST_MAIN(OctetEditTest)
#include "OctetEditTest.moc"
