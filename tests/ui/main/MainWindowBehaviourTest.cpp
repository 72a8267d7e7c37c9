#include "MainWindowFixture.h"

#include "lang/LangText.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolButton>

namespace {

// Flattens a menu into strings so that one list comparison covers order, separators and check
// marks. A checked action named Home becomes "Home *", a separator becomes "-".
QStringList MenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        // The separator test comes first because a profile without a name also has an empty text.
        // Only the "-" tells the two apart in the expected lists.
        texts << (action->isSeparator()
                      ? QStringLiteral("-")
                      : action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
    }
    return texts;
}

// Arms an answer for the next modal box and returns at once, so call it before the action that
// opens the box. The button text has to match exactly, mnemonic included, as in "&Exit". The
// string behind the pointer is written later, from inside the box's event loop, and must still
// exist then.
void AnswerCloseQuestion(const QString& button, QString* text)
{
    WhenModalOpens([button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        *text = box->windowTitle() + QLatin1Char('|') + box->text();
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
            }
        }
    });
}

// English keeps the designed size where the test font is the design's. Windows draws with a font
// of its own, and there the window may grow as far as the captions need, never shrink.
bool HasDesignedSize(const QWidget& window)
{
    const QSize designed(552, 292);
#ifdef Q_OS_WIN
    return window.height() == designed.height() && window.width() >= designed.width();
#else
    return window.size() == designed;
#endif
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot whose name ends in _data supplies the rows for the slot of the same name without
// the suffix.
class MainWindowBehaviourTest : public QObject {
    Q_OBJECT
private slots:
    void trayMenuListsProfilesForTheTray_data();
    void trayMenuListsProfilesForTheTray();
    void trayQuitEndsWithoutWriting();
    void firstCloseAsksOnceAndMinimizes();
    void exitAnswerEndsAndIsKept();
    void quitButtonAsksButAlwaysEnds();
    void failingSaveAtCloseIsReportedAndCloseGoesOn();
    void rightClickOnOtherTabSwitchesAndTitlesTheMenu();
    void showInTrayToggleFollowsTheFile();
    void hidingSavesPendingEdits();
    void startupReadsPlaceTabLanguageAndCreatesSections();
    void unknownLanguageKeepsInitialCaptions();
    void germanLanguageRetextsTheWindow();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
};

void MainWindowBehaviourTest::trayMenuListsProfilesForTheTray_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("items");
    // These entries close the menu whatever profiles come before them, so each row appends them to
    // its own profiles. The first row has no profile in the tray and expects nothing else.
    const QStringList tail{QStringLiteral("-"), QStringLiteral("Quit"), QStringLiteral("&Quillon")};
    QTest::newRow("none in the tray")
        << QByteArray("[0]\nShowInTray=0\n[1]\nShowInTray=0\n[2]\nShowInTray=0\n[3]\nShowInTray=0\n"
                      "[4]\nShowInTray=0\n[5]\nShowInTray=0\n")
        << tail;
    // LastActive=2 points at Home, which is listed, so Home carries the " *" mark and Work stays
    // plain.
    QTest::newRow("last active checked") << QByteArray(
        "[Settings]\nLastActive=2\n[0]\nShowInTray=0\n[1]\nname=Work\nShowInTray=1\n"
        "[2]\nname=Home\nShowInTray=1\n[3]\nShowInTray=0\n[4]\nShowInTray=0\n[5]\nShowInTray=0\n")
                                         << (QStringList{QStringLiteral("Work"),
                                                         QStringLiteral("Home *")}
                                             + tail);
    // LastActive=3 is a profile that is kept out of the tray, so no entry is marked. Section 0 has
    // no name key and still gets an entry, with an empty text.
    QTest::newRow("last active not listed")
        << QByteArray(
               "[Settings]\nLastActive=3\n[0]\nShowInTray=1\n[1]\nShowInTray=0\n[2]\nShowInTray=0\n"
               "[3]\nShowInTray=0\n[4]\nShowInTray=0\n[5]\nShowInTray=1\nname=Five\n")
        << (QStringList{QString(), QStringLiteral("Five")} + tail);
}

void MainWindowBehaviourTest::trayMenuListsProfilesForTheTray()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, items);
    MainWindowFixture f(settings);
    f.form->RefillTrayMenu();
    f.form->RefillTrayMenu(); // rebuilt, not appended to
    QMenu& menu = *f.form->trayMenu();
    QCOMPARE(MenuTexts(menu), items);
    // The default entry is looked up through the menu instead of by position, and its font is
    // checked as well because the user recognises it by the bold text.
    QCOMPARE(menu.defaultAction()->objectName(), QStringLiteral("ShowWindow2"));
    QVERIFY(menu.defaultAction()->font().bold());
    // Counting from the end skips the varying number of profiles: size - 2 is the Quit entry. Its
    // object name is HideWindow2, although triggering it ends the program.
    QCOMPARE(menu.actions().at(menu.actions().size() - 2)->objectName(),
             QStringLiteral("HideWindow2"));
}

// Quitting from the tray discards a pending edit. A plain hide() saves such edits, as
// hidingSavesPendingEdits checks, so here the hide that follows the quit must behave differently.
void MainWindowBehaviourTest::trayQuitEndsWithoutWriting()
{
    MainWindowFixture f("[1]\nname=One\n[Settings]\nCurrentTab=1\n");
    QVERIFY(f.show());
    // Taken after the window is up, because start-up itself adds missing sections to the file. An
    // earlier copy would differ for that reason alone.
    const QByteArray before = f.bytes();
    QTest::keyClicks(f.find<QLineEdit>("txtComputerName"), QStringLiteral("pending"));
    QSignalSpy ended(f.form.get(), &quillon::MainWindow::programEndRequested);
    f.form->RefillTrayMenu();
    f.form->trayMenu()->actions().at(f.form->trayMenu()->actions().size() - 2)->trigger();
    QCOMPARE(ended.count(), 1);
    // Both the hide and the destruction run before the bytes are compared, so a late write from
    // either one would show.
    f.form->hide();
    f.form.reset();
    QCOMPARE(f.bytes(), before);
}

// The first close finds no stored answer, asks, stores the answer and minimizes. The second close
// finds the stored 1 and minimizes without a question.
void MainWindowBehaviourTest::firstCloseAsksOnceAndMinimizes()
{
    MainWindowFixture f("[1]\nname=One\n");
    QVERIFY(f.show());
    f.form->move(40, 30);
    QString question;
    AnswerCloseQuestion(QStringLiteral("&Minimize"), &question);
    f.form->close();
    // Window title and message are joined by "|" in AnswerCloseQuestion, so one comparison checks
    // both. The line breaks are "\n\r", in that order.
    QCOMPARE(question,
             QStringLiteral("Minimize or Exit?|You clicked the 'Close' button.\n\r"
                            "Would you like to exit or to minimize Quillon?\n\r"
                            "This can be changed in the Info menu in the future."));
    QCOMPARE(f.read("Settings", "MinimizeNotExit"), QStringLiteral("1"));
    // The file named no tab, so the 1 stored here is the tab the window opens with by default.
    QCOMPARE(f.read("Settings", "CurrentTab"), QStringLiteral("1"));
    // Compared with the window's actual x and not with 40, since the window system may place a
    // moved window elsewhere.
    QCOMPARE(f.read("Settings", "Left"), QString::number(f.form->x()));
    // No tray on this platform: the window stays reachable as a normal minimised window.
    QVERIFY(f.form->isMinimized());
    QVERIFY(f.form->isVisible());

    f.form->showNormal();
    question.clear();
    // Created after the first close, so it counts end requests of the second close alone.
    QSignalSpy ended(f.form.get(), &quillon::MainWindow::programEndRequested);
    f.form->close();
    // Lets the event loop run, so that an end request queued by the close would reach the spy
    // before the count is checked.
    QTest::qWait(50);
    QVERIFY(question.isEmpty());
    QVERIFY(f.form->isMinimized());
    QCOMPARE(ended.count(), 0);
}

// The counterpart of the minimize answer: Exit is stored as 0 and the same close already ends the
// program, with exactly one end request.
void MainWindowBehaviourTest::exitAnswerEndsAndIsKept()
{
    MainWindowFixture f("[1]\n");
    QVERIFY(f.show());
    QSignalSpy ended(f.form.get(), &quillon::MainWindow::programEndRequested);
    QString question;
    AnswerCloseQuestion(QStringLiteral("&Exit"), &question);
    f.form->close();
    QVERIFY(!question.isEmpty());
    QCOMPARE(f.read("Settings", "MinimizeNotExit"), QStringLiteral("0"));
    QCOMPARE(ended.count(), 1);
}

// The quit button raises the same question as the close box, but the answer has no say in what
// happens now. Minimize is stored as 1 for later closes while the program still ends.
void MainWindowBehaviourTest::quitButtonAsksButAlwaysEnds()
{
    MainWindowFixture f("[1]\n");
    QVERIFY(f.show());
    QSignalSpy ended(f.form.get(), &quillon::MainWindow::programEndRequested);
    QString question;
    AnswerCloseQuestion(QStringLiteral("&Minimize"), &question);
    f.find<QPushButton>("btnClose")->click();
    QVERIFY(!question.isEmpty());
    QCOMPARE(f.read("Settings", "MinimizeNotExit"), QStringLiteral("1"));
    QCOMPARE(ended.count(), 1);
}

void MainWindowBehaviourTest::failingSaveAtCloseIsReportedAndCloseGoesOn()
{
    MainWindowFixture f("[1]\n");
    // The window has to be up before the path is redirected, because start-up reads the file and
    // writes missing sections.
    QVERIFY(f.show());
    // From now on settings.ini lies under a plain file: it reads as empty and cannot be written.
    QFile blocker(f.dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This takes effect on the running window because the settings path is looked up in the
    // environment again for later reads and writes.
    qputenv("QUILLON_SETTINGS", f.dir.filePath(QStringLiteral("blocker/settings.ini")).toUtf8());
    QStringList messages;
    QTimer answerer;
    // A repeating timer is used because several boxes follow one another while close() is still on
    // the stack. Their nested event loops keep the timer firing, and ticks without a message box
    // on top do nothing.
    connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        messages << box->text();
        // A plain report is dismissed with its first button. The close question offers "&Exit",
        // which then takes precedence over the first button.
        QAbstractButton* choice = box->buttons().first();
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == QStringLiteral("&Exit")) {
                choice = candidate;
            }
        }
        choice->click();
    });
    answerer.start(10);
    f.form->close();
    answerer.stop();
    // The save report and then the question are certain. More boxes are allowed, since storing the
    // answer meets the same unwritable path.
    QVERIFY(messages.size() >= 2);
    QCOMPARE(messages.first(), QStringLiteral("settings.ini could not be saved!"));
    QVERIFY(messages.at(1).startsWith(QStringLiteral("You clicked the 'Close' button.")));
    // The answer could not be stored, so the close box does what an absent answer means.
    QVERIFY(f.form->isMinimized());
}

void MainWindowBehaviourTest::rightClickOnOtherTabSwitchesAndTitlesTheMenu()
{
    MainWindowFixture f("[1]\nname=One\n[4]\nname=Four\nShowInTray=1\n");
    QVERIFY(f.show());
    QTest::keyClicks(f.find<QLineEdit>("txtDNSDomain"), QStringLiteral("one.example"));
    auto* tabs = f.find<QTabBar>("tabsSet");
    QString title;
    bool checked = false;
    // Queued before the clicks because the menu may hold control while it is open. The lambda then
    // runs inside the event loop, reads the entries and closes the menu so that the test can go
    // on. It writes to locals, which is fine because the test waits for the title below.
    QTimer::singleShot(0, [&] {
        QMenu* menu = f.form->tabMenu();
        QTRY_VERIFY(menu->isVisible());
        title = menu->actions().first()->text();
        checked = f.form->findChild<QAction*>(QStringLiteral("ShowinTray1"))->isChecked();
        menu->close();
    });
    // Press first, then the context menu event, both at the centre of tab 4 while tab 1 is
    // current. The pair stands for one right click.
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(4).center());
    QContextMenuEvent context(QContextMenuEvent::Mouse, tabs->tabRect(4).center(),
                              tabs->mapToGlobal(tabs->tabRect(4).center()));
    QApplication::sendEvent(tabs, &context);
    QTRY_VERIFY(!title.isEmpty());
    QCOMPARE(tabs->currentIndex(), 4);
    // The text typed on tab 1 must land in section 1. Saving after the switch instead of before it
    // would put it into section 4.
    QCOMPARE(f.read("1", "DNSDomain"), QStringLiteral("one.example"));
    QCOMPARE(title, QStringLiteral("Profile #: 4"));
    // The mark comes from ShowInTray=1 in section 4, so the menu was prepared for the tab clicked
    // and not for the one left.
    QVERIFY(checked);
    QVERIFY(!f.form->findChild<QAction*>(QStringLiteral("Profile1"))->isEnabled());
}

// Triggering the action writes the flag straight to the file, and PrepareTabMenu sets the check
// mark from what is stored. The value goes 1, 0, 1, and the mark is compared after each
// preparation.
void MainWindowBehaviourTest::showInTrayToggleFollowsTheFile()
{
    MainWindowFixture f("[1]\nShowInTray=1\n");
    QVERIFY(f.show());
    auto* toggle = f.form->findChild<QAction*>(QStringLiteral("ShowinTray1"));
    toggle->trigger();
    QCOMPARE(f.read("1", "ShowInTray"), QStringLiteral("0"));
    f.form->PrepareTabMenu();
    QVERIFY(!toggle->isChecked());
    toggle->trigger();
    QCOMPARE(f.read("1", "ShowInTray"), QStringLiteral("1"));
    f.form->PrepareTabMenu();
    QVERIFY(toggle->isChecked());
}

// Hiding counts as leaving the editor: the typed workgroup is written and the change flag drops,
// with no tab switch or close involved.
void MainWindowBehaviourTest::hidingSavesPendingEdits()
{
    MainWindowFixture f("[1]\n");
    QVERIFY(f.show());
    QTest::keyClicks(f.find<QLineEdit>("txtWorkgroup"), QStringLiteral("TEAM"));
    f.form->hide();
    QCOMPARE(f.read("1", "Workgroup"), QStringLiteral("TEAM"));
    QVERIFY(!f.form->HasChanges());
}

void MainWindowBehaviourTest::startupReadsPlaceTabLanguageAndCreatesSections()
{
    MainWindowFixture f(
        "[Settings]\nTop=5000\nLeft=30\nCurrentTab=3\nLastActive=3\nLanguage=en\n"
        "[3]\nname=Lab\n[1]\nIP1=10\nIP2=0\nIP3=0\nIP4=1\nSub1=255\nSub2=0\nSub3=0\nSub4=0\n");
    QCOMPARE(f.form->pos(), QPoint(30, 200));
    QCOMPARE(f.find<QTabBar>("tabsSet")->currentIndex(), 3);
    QCOMPARE(f.form->trayIcon()->toolTip(), QStringLiteral("Quillon\nLab"));
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("10.0.0.1:255.0.0.0|"));
    QCOMPARE(f.read("5", "name"), QStringLiteral("SET5"));
    QCOMPARE(f.read("ProCats", "1"), QStringLiteral("Standard"));
    QCOMPARE(f.read("3", "ShowInTray"), QStringLiteral("<absent>"));
    QVERIFY(f.show());
    QCOMPARE(f.find<QLabel>("sbStatusPanel2")->text(), QStringLiteral("2.3.3"));
    QCOMPARE(f.find<QTabBar>("tabsSet")->tabText(5), QStringLiteral("SET5"));
    QCOMPARE(f.find<QLineEdit>("txtComputerName")->maxLength(), 15);
    QVERIFY2(HasDesignedSize(*f.form), qPrintable(QDebug::toString(f.form->size())));
}

void MainWindowBehaviourTest::unknownLanguageKeepsInitialCaptions()
{
    // Sets a known base first, because an earlier test may have left another one. Base 0 is the
    // German one, yet the captions below are English: with an unknown language the window is not
    // retexted at all.
    quillon::SetCurrentLanguageBase(0);
    MainWindowFixture f("[Settings]\nLanguage=xx\n");
    QCOMPARE(quillon::CurrentLanguageBase(), 0);
    QCOMPARE(f.find<QPushButton>("btnActivate")->text(), QStringLiteral("Activate"));
    QCOMPARE(f.find<QGroupBox>("gbIP")->title(), QStringLiteral("    IP"));
}

void MainWindowBehaviourTest::germanLanguageRetextsTheWindow()
{
    MainWindowFixture f("[Settings]\nLanguage=de\n");
    QCOMPARE(f.find<QPushButton>("btnActivate")->text(), QStringLiteral("Setzen"));
    QCOMPARE(f.find<QPushButton>("btnClose")->text(), QStringLiteral("Beenden"));
    const QString hint =
        f.form->findChild<QAction*>(QStringLiteral("ClearCurrentSettings1"))->toolTip();
    // The hint is split at "\n\r" into five pieces. The third is empty, which gives a blank line,
    // and the fourth ends with the settings file's name.
    QCOMPARE(hint.split(QStringLiteral("\n\r")).size(), 5);
    QVERIFY(hint.split(QStringLiteral("\n\r")).at(2).isEmpty());
    QVERIFY(hint.split(QStringLiteral("\n\r")).at(3).endsWith(QStringLiteral("settings.ini")));
    // Switches a living window, so captions set at start-up must be replaced and the process-wide
    // base must follow.
    f.form->ApplyLanguage(1000);
    QCOMPARE(f.find<QPushButton>("btnActivate")->text(), QStringLiteral("Activate"));
    QCOMPARE(quillon::CurrentLanguageBase(), 1000);
}

void MainWindowBehaviourTest::captionsFitTheirControls_data()
{
    // The base is the number ApplyLanguage takes to select a language: 1000 for English, 0 for
    // German.
    QTest::addColumn<int>("base");
    QTest::newRow("English") << 1000;
    QTest::newRow("German") << 0;
}

// Spanish captions widen the window first: a language shown after it must get the room its own
// captions need, and English the designed size again.
void MainWindowBehaviourTest::captionsFitTheirControls()
{
    QFETCH(int, base);
    MainWindowFixture f("[Settings]\nLanguage=es\n");
    // Makes sure the starting point is really wider than the design. Otherwise the later size
    // check could pass without the window ever having shrunk.
    QVERIFY(f.form->width() > 552);
    f.form->ApplyLanguage(base);
    const QList<const char*> controls = {
        "radautoip",    "radsetip",     "radautodns", "radsetdns", "lblIP",
        "lblSub",       "lblGate",      "lblDNSP",    "lblDNSA",   "lblComputerName",
        "lblWorkgroup", "lblDNSDomain", "lblPrinter", "lblScript", "lblWINS"};
    for (const char* name : controls) {
        const QWidget* control = f.find<QWidget>(name);
        // A size hint wider than the control would mean a caption that is cut off. The control's
        // name is the failure message, since the loop runs over many of them.
        QVERIFY2(control->sizeHint().width() <= control->width(), name);
        // The room has to come from the layout: a caption that fits because its font was made
        // smaller fails here.
        QCOMPARE(control->font().pointSizeF(), f.form->font().pointSizeF());
    }
    if (base == 1000)
        QVERIFY2(HasDesignedSize(*f.form), qPrintable(QDebug::toString(f.form->size())));
    // The first name in a group is the radio button, the rest are the tool buttons beside it. A
    // radio button widened for a long caption must not reach under them.
    const QList<QStringList> groups = {{"radautoip", "btnGetIP", "btnFavIP"},
                                       {"radautodns", "btnGetDNS", "btnFavDNS"}};
    for (const QStringList& group : groups) {
        const QRect radio = f.form->findChild<QRadioButton*>(group[0])->geometry();
        for (const QString& button : group.mid(1)) {
            QVERIFY2(!f.form->findChild<QToolButton*>(button)->geometry().intersects(radio),
                     qPrintable(button));
        }
    }
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(MainWindowBehaviourTest)
#include "MainWindowBehaviourTest.moc"
