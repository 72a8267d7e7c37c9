// Switching the language from the options window: both windows re-text at once, the choice is
// stored, and an unknown stored code leaves everything as it was.
#include "OptionsFixture.h"

#include "lang/LangText.h"
#include "ui/main/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quillon;

namespace {

// What a user does: open the list and pick the item with the keyboard.
void Pick(QComboBox* list, const QString& item)
{
    // findText gives -1 for an item the list lacks. With -1 as the target, the loop below would go
    // on pressing Up at the first item and not end.
    const int target = list->findText(item);
    QVERIFY(target >= 0);
    list->setFocus();
    // The direction is worked out once, as the target lies on one side of the current item: from
    // index 0 to index 3 the loop presses Down three times, selecting the items in between on its
    // way. If the item is already current, no key is pressed.
    const Qt::Key direction = target > list->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    while (list->currentIndex() != target)
        QTest::keyClick(list, direction);
}

// Fetches an expected text by selecting the other language for a moment, then selects the previous
// code again, so a test can call it in the middle of its comparisons.
QString TextIn(const char* code, Text text)
{
    const QString before = CurrentLanguageCode();
    SelectLanguage(QString::fromLatin1(code));
    const QString shown = LangText(text);
    SelectLanguage(before);
    return shown;
}

} // namespace

class LanguageWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void pickingRussianSwitchesBothWindowsAndStoresRu();
    void unknownStoredCodeKeepsGermanLookupsAndWritesNothing();
    void showingSelectsTheCurrentLanguage_data();
    void showingSelectsTheCurrentLanguage();
    void optionCaptionsFitTheirBoxes_data();
    void optionCaptionsFitTheirBoxes();
    void windowTakesTheSizeItsLanguageNeeds();
};

void LanguageWindowsTest::pickingRussianSwitchesBothWindowsAndStoresRu()
{
    // Start from English, so that picking Russian is a real change of the global language.
    SelectLanguage(QStringLiteral("en"));
    OptionsFixture f;
    SimPlatform machine{SimState{}};
    MainWindow main(machine);
    // The test builds its own window because the callback has to reach a real main window. That
    // window still stores into the fixture's file, whose path the fixture has put in
    // QUILLON_SETTINGS. The main window is declared first, so it outlives the reference the
    // callback holds.
    OptionsWindow form(*f.platform, [&main](int base) { main.ApplyLanguage(base); });
    form.SetCentreOver(&main);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Pick(form.findChild<QComboBox*>("cbbLanguage"), QStringLiteral("Русский (ru)"));

    QCOMPARE(CurrentLanguageCode(), QStringLiteral("ru"));
    QCOMPARE(CurrentLanguageBase(), 10000);
    QCOMPARE(f.read("Language"), QStringLiteral("ru"));
    QCOMPARE(form.windowTitle(), TextIn("ru", Text::Info));
    QCOMPARE(form.findChild<QLabel*>("lblHelp")->text(), TextIn("ru", Text::LocalHelpFile));
    QCOMPARE(form.findChild<QCheckBox*>("chkMinimizeOnClose")->toolTip(),
             TextIn("ru", Text::MinimiseOnCloseHint));
    // The label starts with other text, so the end is compared: the translated release date
    // caption followed by the date itself.
    QVERIFY(form.findChild<QLabel*>("lblInfo")->text().endsWith(TextIn("ru", Text::ReleaseDate)
                                                                + QUILLON_RELEASE_DATE));
    QCOMPARE(main.findChild<QPushButton*>("btnInfo")->text(), TextIn("ru", Text::Info));
    QCOMPARE(main.findChild<QPushButton*>("btnActivate")->text(), TextIn("ru", Text::Activate));
}

void LanguageWindowsTest::unknownStoredCodeKeepsGermanLookupsAndWritesNothing()
{
    OptionsFixture f("[Settings]\r\nLanguage=xx\r\n");
    // Base 0 is the German one. Selecting the unknown code after it must leave the base alone, so
    // lookups go on giving German texts.
    SetCurrentLanguageBase(0);
    SelectLanguage(QStringLiteral("xx"));
    QCOMPARE(LangText(Text::Info), TextIn("de", Text::Info));
    // Taken before the window is shown, so that anything the showing writes would make the later
    // comparison fail.
    const QByteArray before = f.bytes();

    f.show();
    QComboBox* list = f.find<QComboBox>("cbbLanguage");
    QCOMPARE(list->currentText(), QStringLiteral("Deutsch"));
    QCOMPARE(f.bytes(), before);
    // No base was applied either, and the unknown code stays current until the user picks an item.
    QVERIFY(f.appliedBases.isEmpty());
    QCOMPARE(CurrentLanguageCode(), QStringLiteral("xx"));

    Pick(list, QStringLiteral("English"));
    // One pick gives one callback, with the English base 1000, and the choice now replaces the
    // unknown code in the file.
    QCOMPARE(f.appliedBases, QList<int>{1000});
    QCOMPARE(f.read("Language"), QStringLiteral("en"));
    QCOMPARE(f.find<QLabel>("lblHelp")->text(), TextIn("en", Text::LocalHelpFile));
}

// The codes are the program's own, such as vn and cn, and are paired with the item text that must
// be selected for them.
void LanguageWindowsTest::showingSelectsTheCurrentLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("item");
    QTest::newRow("English") << "en"
                             << "English";
    QTest::newRow("Vietnamese") << "vn"
                                << "tiếng Việt (vn)";
    QTest::newRow("Chinese") << "cn"
                             << "汉语 (cn)";
}

void LanguageWindowsTest::showingSelectsTheCurrentLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, item);
    // The file says German while another language is current, so the last comparison can succeed
    // only if showing the window wrote the current code.
    OptionsFixture f("[Settings]\r\nLanguage=de\r\n");
    SelectLanguage(code);
    f.show();
    QCOMPARE(f.find<QComboBox>("cbbLanguage")->currentText(), item);
    // Showing re-applies and stores the current code; selecting its item is no new choice.
    QCOMPARE(f.appliedBases, QList<int>{*LanguageBase(code)});
    QCOMPARE(f.read("Language"), code);
}

void LanguageWindowsTest::optionCaptionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("German") << "Deutsch";
    QTest::newRow("Russian") << "Русский (ru)";
    QTest::newRow("Vietnamese") << "tiếng Việt (vn)";
}

// The German, Russian and Vietnamese captions are longer than the English ones; every one must
// still be readable whole, and none may run under the OK button.
void LanguageWindowsTest::optionCaptionsFitTheirBoxes()
{
    QFETCH(QString, item);
    OptionsFixture f;
    // The window opens in English and changes language while visible, so the captions have to fit
    // after a switch and not just after a fresh showing.
    SelectLanguage(QStringLiteral("en"));
    f.show();
    Pick(f.find<QComboBox>("cbbLanguage"), item);

    const QRect ok = f.find<QPushButton>("btnClose")->geometry();
    for (const char* name :
         {"chkAutostart", "chkMinimized", "chkSilent", "chkMinimizeOnClose", "chkAdminMode"}) {
        auto* box = f.find<QCheckBox>(name);
        // The size hint is the width that the mark and the whole caption need; a narrower box
        // would cut the caption off.
        QVERIFY2(box->sizeHint().width() <= box->width(), name);
        QVERIFY2(!box->geometry().intersects(ok), name);
    }
    auto* help = f.find<QLabel>("lblHelp");
    QVERIFY(help->sizeHint().width() <= help->width());
}

// French options are too long for the designed width: the window widens for them, and is as
// designed again in English.
void LanguageWindowsTest::windowTakesTheSizeItsLanguageNeeds()
{
    OptionsFixture f;
    SelectLanguage(QStringLiteral("en"));
    f.show();
    const QSize designed = f.form->size();
    QCOMPARE(designed.width(), 331);
    Pick(f.find<QComboBox>("cbbLanguage"), QStringLiteral("Français"));
    // The English size is the reference: French has to exceed its width of 331.
    QVERIFY(f.form->width() > designed.width());
    for (const char* name :
         {"chkAutostart", "chkMinimized", "chkSilent", "chkMinimizeOnClose", "chkAdminMode"}) {
        QVERIFY2(f.box(name)->sizeHint().width() <= f.box(name)->width(), name);
        // right() is the last column inside the box, so it has to be less than the panel's width
        // for the box to lie within it.
        QVERIFY2(f.box(name)->geometry().right() < f.find<QWidget>("pnlSettings")->width(), name);
        // An unchanged font size shows that room was made by widening and not by shrinking the
        // text.
        QCOMPARE(f.box(name)->font().pointSizeF(), f.form->font().pointSizeF());
    }
    Pick(f.find<QComboBox>("cbbLanguage"), QStringLiteral("English"));
    // Both width and height have to return, so a switch may leave no growth behind.
    QCOMPARE(f.form->size(), designed);
}

QTEST_MAIN(LanguageWindowsTest)
#include "LanguageWindowsTest.moc"
