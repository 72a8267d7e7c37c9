// The options window: loading and storing the options, the autostart entry it writes
// through the real desktop autostart folder, and the addresses its links open.
#include "OptionsFixture.h"

#include "lang/LangText.h"
#include "platform/PlatformError.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using quillon::PlatformError;

// Qt Test calls the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Each test makes its own fixture, so files, autostart folder and opened
// addresses are not shared between tests.
class OptionsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. The language is global to the process, so one that a test selects
    // would otherwise carry over into the next.
    void init() { quillon::SelectLanguage(QStringLiteral("en")); }

    void windowLooksAsDesigned();
    void okWritesTheAutostartEntry_data();
    void okWritesTheAutostartEntry();
    void removingAnAbsentEntryIsNoError();
    void untickingAutostartUnticksAndDisablesMinimized();
    void minimizedWithoutAutostartInTheFileIsShownOff();
    void closeBoxStoresNothing();
    void escapeIsTheCloseBoxAndEnterIsOk();
    void absentMinimizeNotExitShowsUncheckedAndOkStoresFalse();
    void unopenableAutostartFolderIsReportedAfterTheOptionsAreStored();
    void askToKeepIsStoredOnceChosenWithItsSecondsInRange();
    void networkCheckIsOffByDefaultAndStoredOnceChosen();
    void linksOpenTheirAddresses();
    void helpPageIsTheCurrentLanguagesInTheSettingsFolder();
    void addressesThatAreNoPlainLinksAreRefused_data();
    void addressesThatAreNoPlainLinksAreRefused();
};

void OptionsWindowTest::windowLooksAsDesigned()
{
    OptionsFixture f;
    f.show();
    QCOMPARE(f.form->width(), 331);
    QVERIFY(f.form->windowFlags().testFlag(Qt::Tool));
    QVERIFY(f.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Info"));
    // The line break is a line feed followed by a carriage return, and the comparison is exact, so
    // changing the order or the spaces fails here.
    QCOMPARE(
        f.find<QLabel>("lblInfo")->text(),
        QStringLiteral("Quillon " QUILLON_VERSION "\n\r  release date: " QUILLON_RELEASE_DATE));
    QCOMPARE(f.find<QLabel>("lblForum")->text(), QStringLiteral("Quillon Forum"));
    QVERIFY(f.find<QLabel>("lblQuicklinks")->font().bold());
    QVERIFY(f.find<QLabel>("lblContact")->font().bold());
    // The labels that act as links are plain QLabels, so the hand cursor and the navy text are
    // what mark them as clickable.
    for (const char* link : {"lblHelp", "lblForum", "lblHomeLink", "lblMail"}) {
        QLabel* label = f.find<QLabel>(link);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    QCOMPARE(f.box("chkSilent")->toolTip(),
             quillon::LangText(quillon::Text::DialogClosesAutomaticallyHint));
    QCOMPARE(f.box("chkAdminMode")->text(), quillon::LangText(quillon::Text::HideAdminModeDialog));
    QCOMPARE(f.find<QPushButton>("btnClose")->text(), QStringLiteral("OK"));
}

void OptionsWindowTest::okWritesTheAutostartEntry_data()
{
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<QString>("exec"); // empty: no entry

    // The entry has to start the running program, which here is the test executable itself.
    const QString program = QCoreApplication::applicationFilePath();
    // The switch is separated from the program by one space; a start that is not minimised has no
    // argument.
    QTest::newRow("minimised in the tray") << true << true << program + QStringLiteral(" -h");
    QTest::newRow("normally") << true << false << program;
    QTest::newRow("not at all") << false << false << QString();
}

void OptionsWindowTest::okWritesTheAutostartEntry()
{
    QFETCH(bool, autostart);
    QFETCH(bool, minimized);
    QFETCH(QString, exec);

    // A stale entry from an earlier choice is replaced or removed.
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nAutostart=1\r\nAutostartMinimized=1\r\n");
    // The old entry names another program and carries the switch, so an entry left untouched would
    // fail in each of the three rows.
    QVERIFY(f.platform->autostart().SetAutostart("Quillon", "/old/quillon", true, " -h"));
    f.show();
    // The file starts with both boxes on, so a box is clicked just where the row differs.
    // Autostart has to come first: in the "not at all" row, unticking it also clears the minimised
    // box, which then needs no click of its own.
    if (f.box("chkAutostart")->isChecked() != autostart)
        OptionsFixture::Tick(f.box("chkAutostart"));
    if (f.box("chkMinimized")->isChecked() != minimized)
        OptionsFixture::Tick(f.box("chkMinimized"));
    QTest::mouseClick(f.find<QPushButton>("btnClose"), Qt::LeftButton);

    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.read("Autostart"), autostart ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(f.read("AutostartMinimized"), minimized ? QStringLiteral("1") : QStringLiteral("0"));
    QFile entry(f.autostartEntryPath());
    if (exec.isEmpty()) {
        QVERIFY(!entry.exists());
        return;
    }
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray content = entry.readAll();
    // The line breaks on both sides pin the whole line. In the "normally" row a leftover " -h"
    // after the program path would make the search fail.
    QVERIFY2(content.contains("\nExec=" + exec.toUtf8() + "\n"), content.constData());
    QVERIFY(content.contains("\nName=Quillon\n"));
}

void OptionsWindowTest::removingAnAbsentEntryIsNoError()
{
    OptionsFixture f;
    f.show();
    // Calling the handler directly lets an exception reach the test, where it counts as a failure,
    // without passing through Qt's event handling.
    f.form->btnCloseClick();
    QVERIFY(!QFile::exists(f.autostartEntryPath()));
    // Turning autostart off where nothing was registered must not create the folder as a side
    // effect.
    QVERIFY(!QDir(f.dir.filePath("config/autostart")).exists());
}

void OptionsWindowTest::untickingAutostartUnticksAndDisablesMinimized()
{
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nAutostart=1\r\nAutostartMinimized=1\r\n");
    f.show();
    QCheckBox* autostart = f.box("chkAutostart");
    QCheckBox* minimized = f.box("chkMinimized");
    // Both boxes begin ticked, so the next click shows the dependent box losing its tick as well
    // as being disabled.
    QVERIFY(minimized->isChecked() && minimized->isEnabled());

    OptionsFixture::Tick(autostart);
    QVERIFY(!minimized->isChecked());
    QVERIFY(!minimized->isEnabled());

    // Ticking autostart again makes the choice available but does not bring the earlier tick back.
    OptionsFixture::Tick(autostart);
    QVERIFY(minimized->isEnabled());
    QVERIFY(!minimized->isChecked());
}

void OptionsWindowTest::minimizedWithoutAutostartInTheFileIsShownOff()
{
    // A hand-edited file: OK must not register a hidden start while "Start with Windows" is off.
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nAutostart=0\r\nAutostartMinimized=1\r\n");
    f.show();
    QVERIFY(!f.box("chkMinimized")->isChecked());
    QVERIFY(!f.box("chkMinimized")->isEnabled());
    f.form->btnCloseClick();
    QVERIFY(!QFile::exists(f.autostartEntryPath()));
    // OK also corrects the stored value, so the contradictory pair 0 and 1 becomes 0 and 0.
    QCOMPARE(f.read("AutostartMinimized"), QStringLiteral("0"));
}

void OptionsWindowTest::closeBoxStoresNothing()
{
    // Silent mode starts on and the other options start off, so the clicks below change boxes in
    // both directions.
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nSilentMode=1\r\n");
    f.show();
    // Taken after showing, because showing stores the current language; from here on the file must
    // stay byte for byte the same.
    const QByteArray before = f.bytes();
    for (const char* name : {"chkAutostart", "chkSilent", "chkMinimizeOnClose", "chkAdminMode"})
        OptionsFixture::Tick(f.box(name));
    f.form->close();

    QCOMPARE(f.bytes(), before);
    QVERIFY(!QFile::exists(f.autostartEntryPath()));
    // Showing the window again loads the boxes from the file, so the abandoned clicks are gone:
    // silent mode is ticked again and the others are clear.
    f.show();
    QVERIFY(!f.box("chkAutostart")->isChecked());
    QVERIFY(f.box("chkSilent")->isChecked());
    QVERIFY(!f.box("chkMinimizeOnClose")->isChecked());
    QVERIFY(!f.box("chkAdminMode")->isChecked());
}

void OptionsWindowTest::escapeIsTheCloseBoxAndEnterIsOk()
{
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nSilentMode=0\r\n");
    f.show();
    const QByteArray before = f.bytes();
    // Make a change first, so that Escape has something to discard.
    OptionsFixture::Tick(f.box("chkSilent"));
    QTest::keyClick(f.box("chkSilent"), Qt::Key_Escape);
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.bytes(), before);

    f.show();
    // The second showing has loaded SilentMode=0 again, so one click is enough to make it 1.
    OptionsFixture::Tick(f.box("chkSilent"));
    // From the seconds box as well: it leaves Enter to the window.
    f.find<QSpinBox>("spnAskToKeepSeconds")->setEnabled(true);
    // The box is enabled by hand above because it is off while the question is not chosen, and a
    // disabled widget takes neither focus nor keys.
    f.find<QSpinBox>("spnAskToKeepSeconds")->setFocus();
    QTest::keyClick(f.find<QSpinBox>("spnAskToKeepSeconds"), Qt::Key_Return);
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.read("SilentMode"), QStringLiteral("1"));

    // The seconds stand in the row of the check box that names them.
    const QRect box = f.box("chkAskToKeep")->geometry();
    // Same row means to the right of the check box, with the vertical middle of the check box
    // falling between the top and bottom of the seconds box.
    const QRect seconds = f.find<QSpinBox>("spnAskToKeepSeconds")->geometry();
    QVERIFY(seconds.left() > box.right());
    QVERIFY(seconds.top() <= box.center().y() && seconds.bottom() >= box.center().y());
}

void OptionsWindowTest::absentMinimizeNotExitShowsUncheckedAndOkStoresFalse()
{
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nMinimizeNotExit=1\r\n");
    f.show();
    QVERIFY(f.box("chkMinimizeOnClose")->isChecked());
    // The first window is closed before the second fixture is made, because that fixture points
    // QUILLON_SETTINGS at its own file for the whole process.
    f.form->close();

    OptionsFixture g;
    g.show();
    QVERIFY(!g.box("chkMinimizeOnClose")->isChecked());
    // Showing reads a missing key as off without writing that default; the key appears in the file
    // once OK is pressed.
    QCOMPARE(g.read("MinimizeNotExit"), QStringLiteral("<absent>"));
    QTest::mouseClick(g.find<QPushButton>("btnClose"), Qt::LeftButton);
    // OK writes these options even when they were not touched, so unticked boxes end up as an
    // explicit 0.
    QCOMPARE(g.read("MinimizeNotExit"), QStringLiteral("0"));
    QCOMPARE(g.read("SilentMode"), QStringLiteral("0"));
    QCOMPARE(g.read("ADontShow"), QStringLiteral("0"));
}

void OptionsWindowTest::askToKeepIsStoredOnceChosenWithItsSecondsInRange()
{
    OptionsFixture untouched;
    untouched.show();
    auto* seconds = untouched.find<QSpinBox>("spnAskToKeepSeconds");
    QVERIFY(!untouched.box("chkAskToKeep")->isChecked());
    QVERIFY(!seconds->isEnabled());
    QCOMPARE(seconds->value(), 30);
    untouched.form->btnCloseClick();
    // Unlike the plain options, this key stays out of the file when OK is pressed without the
    // question having been chosen.
    QCOMPARE(untouched.read("AskToKeep"), QStringLiteral("<absent>"));

    OptionsFixture f("[Settings]\r\nLanguage=en\r\nAskToKeepSeconds=5000\r\n");
    f.show();
    seconds = f.find<QSpinBox>("spnAskToKeepSeconds");
    // A stored value above the range is brought down to its upper end, here from 5000 to 600.
    QCOMPARE(seconds->value(), 600);
    OptionsFixture::Tick(f.box("chkAskToKeep"));
    QVERIFY(seconds->isEnabled());
    // The lower end is 10, so setting 5 gives 10, and 10 is also what OK stores.
    seconds->setValue(5);
    QCOMPARE(seconds->value(), 10);
    f.form->btnCloseClick();
    QCOMPARE(f.read("AskToKeep"), QStringLiteral("1"));
    QCOMPARE(f.read("AskToKeepSeconds"), QStringLiteral("10"));
}

void OptionsWindowTest::networkCheckIsOffByDefaultAndStoredOnceChosen()
{
    OptionsFixture untouched;
    untouched.show();
    QCheckBox* box = untouched.box("chkNetworkCheck");
    QVERIFY(!box->isChecked());
    QVERIFY(box->isVisible());
    // The row has to fit above or beside the OK button without lying under it.
    QVERIFY(!box->geometry().intersects(untouched.find<QPushButton>("btnClose")->geometry()));
    untouched.form->btnCloseClick();
    // An untouched check leaves no key behind, so the file of a user who did not choose it does
    // not gain one.
    QCOMPARE(untouched.read("NetworkCheck"), QStringLiteral("<absent>"));

    OptionsFixture f;
    f.show();
    OptionsFixture::Tick(f.box("chkNetworkCheck"));
    f.form->btnCloseClick();
    QCOMPARE(f.read("NetworkCheck"), QStringLiteral("1"));
}

void OptionsWindowTest::unopenableAutostartFolderIsReportedAfterTheOptionsAreStored()
{
    OptionsFixture f;
    // The config home is a plain file, so no autostart folder can be made in it.
    QFile blocker(f.dir.filePath("config"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.show();
    OptionsFixture::Tick(f.box("chkAutostart"));
    OptionsFixture::Tick(f.box("chkSilent"));

    // The handler is called directly, because the exception has to travel straight to this macro
    // and Qt does not support exceptions thrown through its event handling.
    QVERIFY_THROWS_EXCEPTION(PlatformError, f.form->btnCloseClick());
    // The window stays open after the failure, yet the options are already in the file: they are
    // written before the autostart entry is attempted.
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.read("Autostart"), QStringLiteral("1"));
    QCOMPARE(f.read("SilentMode"), QStringLiteral("1"));
}

void OptionsWindowTest::linksOpenTheirAddresses()
{
    OptionsFixture f("[Settings]\r\nLanguage=en\r\nWebSite=https://net.example.com/quillon/\r\n"
                     "ContactMail=team@example.com\r\n");
    f.show();
    QCOMPARE(f.find<QLabel>("lblHomeLink")->text(),
             QStringLiteral("https://net.example.com/quillon/"));
    QCOMPARE(f.find<QLabel>("lblMail")->text(), QStringLiteral("team@example.com"));
    // The click order is the order of the expected addresses below. The forum link adds support/
    // to the site, the home link adds a page with a query although its label shows the plain site,
    // and the mail link puts mailto: in front.
    for (const char* link : {"lblForum", "lblHomeLink", "lblMail"})
        QTest::mouseClick(f.find<QLabel>(link), Qt::LeftButton);

    QCOMPARE(f.platform->state().openedAddresses,
             QStringList({"https://net.example.com/quillon/support/",
                          "https://net.example.com/quillon/index.php?ref=qln",
                          "mailto:team@example.com"}));
}

void OptionsWindowTest::helpPageIsTheCurrentLanguagesInTheSettingsFolder()
{
    OptionsFixture f("[Settings]\r\nLanguage=vn\r\n");
    // The help folder lies beside settings.ini. Just the folder is made here, and the page name
    // takes the current language code: vn gives qln2help_vn.htm.
    QVERIFY(QDir(f.dir.path()).mkdir("QLN-Help"));
    // Replaces the English that init selected, since the page follows the current language.
    quillon::SelectLanguage(QStringLiteral("vn"));
    f.show();
    QTest::mouseClick(f.find<QLabel>("lblHelp"), Qt::LeftButton);
    QCOMPARE(f.platform->state().openedAddresses,
             QStringList{f.dir.filePath("QLN-Help/qln2help_vn.htm")});
}

// Each row holds one settings line and the link that uses it. The site values fail by a local file
// scheme, a query, or a missing scheme; the mail values by headers after the address, or a missing
// at sign. The # ending the first value would turn the added support/ into a fragment.
void OptionsWindowTest::addressesThatAreNoPlainLinksAreRefused_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("link");
    QTest::newRow("local file as site") << QByteArray("WebSite=file:///tmp/x.desktop#") << "forum";
    QTest::newRow("site with a query") << QByteArray("WebSite=https://example.com/?a=b") << "home";
    QTest::newRow("site without scheme") << QByteArray("WebSite=example.com") << "home";
    QTest::newRow("mail with headers")
        << QByteArray("ContactMail=a@example.com?attach=/etc/passwd") << "mail";
    QTest::newRow("mail without at") << QByteArray("ContactMail=nobody") << "mail";
}

void OptionsWindowTest::addressesThatAreNoPlainLinksAreRefused()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, link);
    // The row's line is placed inside the Settings section, next to a valid language.
    OptionsFixture f("[Settings]\r\nLanguage=en\r\n" + settings + "\r\n");
    f.show();
    if (link == u"forum")
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.form->lblForumClick());
    else if (link == u"home")
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.form->lblHomeLinkClick());
    else
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.form->lblMailClick());
    // The refusal has to come before the platform is asked to open anything, so its record of
    // opened addresses stays empty.
    QVERIFY(f.platform->state().openedAddresses.isEmpty());
}

QTEST_MAIN(OptionsWindowTest)
#include "OptionsWindowTest.moc"
