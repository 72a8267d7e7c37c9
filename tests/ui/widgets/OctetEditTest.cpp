#include "ui/widgets/OctetEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using quillon::OctetEdit;

// One row of four fields followed by a plain edit, in a window that has the focus.
class Row {
public:
    explicit Row(OctetEdit::Mode mode, bool lastKeepsFocus = false)
    {
        auto* layout = new QHBoxLayout(&window);
        for (auto*& field : fields) {
            field = new OctetEdit(mode, &window);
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
    QWidget window;
    OctetEdit* fields[4] = {};
    QLineEdit* after = nullptr;
};

class OctetEditTest : public QObject {
    Q_OBJECT
private slots:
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
    QTest::keyClicks(row.fields[0], keys.left(2));
    QVERIFY(row.fields[0]->hasFocus());
    QTest::keyClicks(row.fields[0], keys.mid(2));
    QCOMPARE(row.fields[0]->text(), text);
    QVERIFY(row.fields[1]->hasFocus());
}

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
    QTest::keyClick(row.fields[2], Qt::Key_Period, Qt::KeypadModifier);
    QVERIFY(row.fields[3]->hasFocus());
    QCOMPARE(row.fields[2]->text(), QStringLiteral("8"));
}

void OctetEditTest::lastFieldOfGroupKeepsFocusAndSelects()
{
    Row row(OctetEdit::Mode::MainWindow, true);
    row.fields[3]->setFocus();
    QTest::keyClicks(row.fields[3], QStringLiteral("192"));
    QVERIFY(row.fields[3]->hasFocus());
    QCOMPARE(row.fields[3]->selectedText(), QStringLiteral("192"));
    QTest::keyClicks(row.fields[3], QStringLiteral("5"));
    QCOMPARE(row.fields[3]->text(), QStringLiteral("5"));
}

void OctetEditTest::pasteTakesOnlyWholeNumbers_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::newRow("address") << "192.168.0.1"
                             << "";
    QTest::newRow("digit") << "7"
                           << "7";
    QTest::newRow("word") << "abc"
                          << "";
    QTest::newRow("short negative stays") << "-5"
                                          << "-5";
    QTest::newRow("negative corrected") << "-12"
                                        << "0";
    QTest::newRow("long number corrected") << "1234"
                                           << "255";
}

void OctetEditTest::pasteTakesOnlyWholeNumbers()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    Row row(OctetEdit::Mode::MainWindow);
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(row.fields[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), text);
}

void OctetEditTest::otherKeysInsertNothing()
{
    Row row(OctetEdit::Mode::MainWindow);
    QTest::keyClicks(row.fields[0], QStringLiteral("a Z-!/"));
    QTest::keyClick(row.fields[0], Qt::Key_Space);
    QTest::keyClick(row.fields[0], Qt::Key_Minus);
    QCOMPARE(row.fields[0]->text(), QString());
    QTest::keyClicks(row.fields[0], QStringLiteral("4x5"));
    QCOMPARE(row.fields[0]->text(), QStringLiteral("45"));
    QTest::keyClick(row.fields[0], Qt::Key_Backspace);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("4"));
    QTest::keyClick(row.fields[0], Qt::Key_Home);
    QTest::keyClick(row.fields[0], Qt::Key_Delete);
    QCOMPARE(row.fields[0]->text(), QString());
    QTest::keyClick(row.fields[0], Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("7"));
}

void OctetEditTest::copyWorksCutAndUndoDoNot()
{
    Row row(OctetEdit::Mode::MainWindow);
    QTest::keyClicks(row.fields[0], QStringLiteral("42"));
    row.fields[0]->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(row.fields[0], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42"));
    QTest::keyClick(row.fields[0], Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(row.fields[0], Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(row.fields[0]->text(), QStringLiteral("42"));
}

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
    QTest::mouseClick(row.fields[1], Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(row.fields[1]->selectedText(), QStringLiteral("17"));
    QCOMPARE(clicks.count(), 1);
    row.fields[2]->setFocus();
    QCOMPARE(row.fields[2]->selectedText(), QStringLiteral("33"));
    QTest::keyClicks(row.fields[2], QStringLiteral("9"));
    QCOMPARE(row.fields[2]->text(), QStringLiteral("9"));
}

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
    QVERIFY(row.after->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    row.fields[2]->setFocus();
    QTest::keyClick(row.fields[2], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(row.fields[2]->text(), QStringLiteral("1234")); // only exactly three are corrected
}

void OctetEditTest::everyKeyIsAnnounced()
{
    Row row(OctetEdit::Mode::MainWindow);
    QSignalSpy spy(row.fields[0], &OctetEdit::keyDown);
    QTest::keyClicks(row.fields[0], QStringLiteral("1a"));
    QTest::keyClick(row.fields[0], Qt::Key_Left);
    QCOMPARE(spy.count(), 3);
}

QTEST_MAIN(OctetEditTest)
#include "OctetEditTest.moc"
