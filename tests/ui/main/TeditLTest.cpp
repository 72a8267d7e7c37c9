/*
 * Drives a single number field of an address row with simulated keys, mouse and clipboard, and
 * checks its text, selection, focus and signals. Typing a third character triggers the correction
 * to 0..255 and hands the focus to the next field. The two modes differ in how leading zeros, long
 * pasted numbers and the last field of a group are treated. Each test builds its own row, so no
 * text carries over, but the clipboard is shared and is set before each paste.
 */
#include "ui/main/TeditL.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using quillon::TeditL;

// One row of four fields followed by a plain edit, in a window that has the focus.
class Row {
public:
    // The flag goes to the fourth field alone. Focus can only be tested in an active window, so
    // the constructor waits for activation before it focuses the first field.
    explicit Row(TeditL::Mode mode, bool lastKeepsFocus = false)
    {
        auto* layout = new QHBoxLayout(&window);
        for (auto*& field : fields) {
            field = new TeditL(mode, &window);
            layout->addWidget(field);
        }
        fields[3]->setLastOfGroup(lastKeepsFocus);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        fields[0]->setFocus();
    }
    // Owns the fields and the plain edit as child widgets; the raw pointers below are valid as
    // long as it lives.
    QWidget window;
    TeditL* fields[4] = {};
    QLineEdit* after = nullptr;
};

class TeditLTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the function ending in _data first and then calls the test of the same name
    // once per row, in a fresh Row.
    void typingCorrectsAndMovesOn_data();
    void typingCorrectsAndMovesOn();
    void fullStopMovesOnOnlyFromFilledField();
    void lastFieldOfGroupKeepsFocusAndSelects();
    void pasteTakesOnlyWholeNumbers_data();
    void pasteTakesOnlyWholeNumbers();
    void otherKeysInsertNothing();
    void copyWorksCutAndUndoDoNot();
    void notANumberIsReported();
    void clickAndFocusSelectWholeText();
    void programFillCorrectsWithoutMovingFocus();
    void additionalAddressesKeepLeadingZerosAndAlwaysMoveOn();
    void everyKeyIsAnnounced();
};

void TeditLTest::typingCorrectsAndMovesOn_data()
{
    // Every input has three digits, the length at which the correction sets in: 256 is capped at
    // 255, and 007 loses its zeros but 000 keeps one.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "192" << "192";
    QTest::newRow("too big") << "256" << "255";
    QTest::newRow("two zeros") << "007" << "7";
    QTest::newRow("one zero") << "012" << "12";
    QTest::newRow("all zeros") << "000" << "0";
}

void TeditLTest::typingCorrectsAndMovesOn()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Row row(TeditL::Mode::MainWindow);
    // Two digits must not move the focus; the third one does.
    QTest::keyClicks(row.fields[0], keys.left(2));
    QVERIFY(row.fields[0]->hasFocus());
    QTest::keyClicks(row.fields[0], keys.mid(2));
    QCOMPARE(row.fields[0]->text(), text);
    QVERIFY(row.fields[1]->hasFocus());
}

void TeditLTest::fullStopMovesOnOnlyFromFilledField()
{
    Row row(TeditL::Mode::MainWindow);
    // In an empty field the full stop is swallowed: no text, no move. This keeps a doubled full
    // stop from skipping a field.
    QTest::keyClick(row.fields[0], Qt::Key_Period);
    QVERIFY(row.fields[0]->hasFocus());
    QCOMPARE(row.fields[0]->text(), QString());

    QTest::keyClicks(row.fields[0], QStringLiteral("12"));
    QTest::keyClick(row.fields[0], Qt::Key_Period);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("12"));
    QVERIFY(row.fields[1]->hasFocus());

    QTest::keyClicks(row.fields[1], QStringLiteral("4"));
    // A comma and the keypad's decimal key count as full stops, and none of them ends up in the
    // text.
    QTest::keyClick(row.fields[1], Qt::Key_Comma);
    QVERIFY(row.fields[2]->hasFocus());
    QTest::keyClicks(row.fields[2], QStringLiteral("8"));
    QTest::keyClick(row.fields[2], Qt::Key_Period, Qt::KeypadModifier);
    QVERIFY(row.fields[3]->hasFocus());
    QCOMPARE(row.fields[2]->text(), QStringLiteral("8"));
}

void TeditLTest::lastFieldOfGroupKeepsFocusAndSelects()
{
    Row row(TeditL::Mode::MainWindow, true);
    row.fields[3]->setFocus();
    QTest::keyClicks(row.fields[3], QStringLiteral("192"));
    QVERIFY(row.fields[3]->hasFocus());
    // With nowhere to move on to, the whole text is selected, so the next digit replaces 192
    // instead of being appended.
    QCOMPARE(row.fields[3]->selectedText(), QStringLiteral("192"));
    QTest::keyClicks(row.fields[3], QStringLiteral("5"));
    QCOMPARE(row.fields[3]->text(), QStringLiteral("5"));
}

void TeditLTest::pasteTakesOnlyWholeNumbers_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    // The clipboard must be a whole number or nothing is inserted. The correction then looks at
    // the length: "-5" has two characters and stays, "-12" has three and becomes 0, and 1234 is
    // capped at 255.
    QTest::newRow("address") << "192.168.0.1" << "";
    QTest::newRow("digit") << "7" << "7";
    QTest::newRow("word") << "abc" << "";
    QTest::newRow("short negative stays") << "-5" << "-5";
    QTest::newRow("negative corrected") << "-12" << "0";
    QTest::newRow("long number corrected") << "1234" << "255";
}

void TeditLTest::pasteTakesOnlyWholeNumbers()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    Row row(TeditL::Mode::MainWindow);
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(row.fields[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), text);
}

void TeditLTest::otherKeysInsertNothing()
{
    Row row(TeditL::Mode::MainWindow);
    QTest::keyClicks(row.fields[0], QStringLiteral("a Z-!/"));
    QTest::keyClick(row.fields[0], Qt::Key_Space);
    QTest::keyClick(row.fields[0], Qt::Key_Minus);
    QCOMPARE(row.fields[0]->text(), QString());
    // The letter is dropped without disturbing the digits around it. Two digits are left, so the
    // focus stays for the editing keys below.
    QTest::keyClicks(row.fields[0], QStringLiteral("4x5"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("45"));
    QTest::keyClick(row.fields[0], Qt::Key_Backspace);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("4"));
    // Home puts the cursor before the 4; at the end of the text Delete would have nothing to
    // remove.
    QTest::keyClick(row.fields[0], Qt::Key_Home);
    QTest::keyClick(row.fields[0], Qt::Key_Delete);
    QCOMPARE(row.fields[0]->text(), QString());
    QTest::keyClick(row.fields[0], Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("7"));
}

void TeditLTest::copyWorksCutAndUndoDoNot()
{
    Row row(TeditL::Mode::MainWindow);
    QTest::keyClicks(row.fields[0], QStringLiteral("42"));
    row.fields[0]->selectAll();
    // A known other text goes in first, so that finding 42 afterwards proves the copy took place.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(row.fields[0], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42"));
    QTest::keyClick(row.fields[0], Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(row.fields[0], Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("42"));
}

void TeditLTest::notANumberIsReported()
{
    Row row(TeditL::Mode::MainWindow);
    QSignalSpy spy(row.fields[0], &TeditL::notANumber);
    QTest::keyClicks(row.fields[0], QStringLiteral("1"));
    // "-5" passes the paste check on its own, but behind the typed 1 it makes "1-5": three
    // characters that are no number. The field then reports it once, leaves the text alone and
    // keeps the focus.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(row.fields[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("1-5"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(row.fields[0]->hasFocus());
}

void TeditLTest::clickAndFocusSelectWholeText()
{
    Row row(TeditL::Mode::MainWindow);
    row.fields[1]->setText(QStringLiteral("17"));
    row.fields[2]->setText(QStringLiteral("33"));
    QSignalSpy clicks(row.fields[1], &TeditL::clicked);
    // A click selects everything instead of just placing the cursor, and so does focus set by the
    // program further down. A digit typed next therefore replaces the old value.
    QTest::mouseClick(row.fields[1], Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(row.fields[1]->selectedText(), QStringLiteral("17"));
    QCOMPARE(clicks.count(), 1);
    row.fields[2]->setFocus();
    QCOMPARE(row.fields[2]->selectedText(), QStringLiteral("33"));
    QTest::keyClicks(row.fields[2], QStringLiteral("9"));
    QCOMPARE(row.fields[2]->text(), QStringLiteral("9"));
}

void TeditLTest::programFillCorrectsWithoutMovingFocus()
{
    Row row(TeditL::Mode::MainWindow);
    // The focus is parked outside the fields. Filling them from code with three characters
    // corrects the text as typing does, but must not pull the focus along.
    row.after->setFocus();
    row.fields[0]->setText(QStringLiteral("010"));
    row.fields[1]->setText(QStringLiteral("300"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("10"));
    QCOMPARE(row.fields[1]->text(), QStringLiteral("255"));
    QVERIFY(row.after->hasFocus());
}

void TeditLTest::additionalAddressesKeepLeadingZerosAndAlwaysMoveOn()
{
    // The last-of-group flag is set on purpose: in this mode it must have no effect, and the
    // fourth field still passes the focus on to the plain edit.
    Row row(TeditL::Mode::AdditionalAddresses, true);
    QTest::keyClicks(row.fields[0], QStringLiteral("012"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("012"));
    QVERIFY(row.fields[1]->hasFocus());
    QTest::keyClicks(row.fields[1], QStringLiteral("999"));
    QCOMPARE(row.fields[1]->text(), QStringLiteral("255"));
    QVERIFY(row.fields[2]->hasFocus());
    row.fields[3]->setFocus();
    QTest::keyClicks(row.fields[3], QStringLiteral("000"));
    QCOMPARE(row.fields[3]->text(), QStringLiteral("000"));
    QVERIFY(row.after->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    row.fields[2]->setFocus();
    QTest::keyClick(row.fields[2], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[2]->text(), QStringLiteral("1234")); // only exactly three are corrected
}

void TeditLTest::everyKeyIsAnnounced()
{
    Row row(TeditL::Mode::MainWindow);
    QSignalSpy spy(row.fields[0], &TeditL::keyDown);
    // The rejected letter and the cursor key are announced too, which makes three signals for one
    // inserted character.
    QTest::keyClicks(row.fields[0], QStringLiteral("1a"));
    QTest::keyClick(row.fields[0], Qt::Key_Left);
    QCOMPARE(spy.count(), 3);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TeditLTest)
#include "TeditLTest.moc"
