// The administrator start check and its dialog against the simulated machine's accounts.
#include "app/AdminStartCheck.h"

#include "lang/LangText.h"
#include "platform/sim/SimPlatform.h"
#include "settings/AdminAccount.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace quillon;

namespace {

// The account to put into settings.ini. A test that lists three values leaves the last one false,
// so the dialog may be shown.
struct Stored {
    QString name;
    QString domain;
    QString password;
    bool dontShow = false;
};

// A machine whose user is no administrator, a settings.ini with a stored account, and a record
// of every administrator dialog that opened (each is handled by `onDialog`, by default closed).
class CheckFixture {
public:
    // The account goes through StoreAdminAccount into a file, so the check under test has to read
    // it back from there.
    CheckFixture(const Stored& stored, SimState machine)
    {
        path = dir.filePath(QStringLiteral("settings.ini"));
        IniFile ini(path);
        StoreAdminAccount(ini, {stored.name, stored.domain, stored.password, stored.dontShow});
        platform = std::make_unique<SimPlatform>(std::move(machine));
    }

    // A modal dialog keeps AdminStartCheck from returning, so the test cannot act on it from
    // outside. A timer that fires every 10 ms inside the dialog's event loop finds it and passes
    // it to the handler. The timer is local and stops when the check returns.
    AdminStartOutcome run(const QStringList& commandLine = {"quillon"},
                          AdminDialogUse use = AdminDialogUse::Show)
    {
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The same dialog is still active on later ticks. Skipping it makes a dialog count
            // once even if its handler leaves it open.
            if (modal == nullptr || modal == handled)
                return;
            // Set before the handler runs, because simulated input can process events and let the
            // timer fire again.
            handled = modal;
            ++dialogsShown;
            if (onDialog)
                onDialog(modal);
            else
                modal->close();
        });
        watcher.start(10);
        return AdminStartCheck(platform->accounts(), path, commandLine, use);
    }

    // Attempts to restart, failed ones included, with the error code in their result. The tests
    // read successful restarts from the state's launches.
    QList<SimCall> relaunches()
    {
        return platform->state().callsOf(QStringLiteral("RelaunchAsUser"));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<SimPlatform> platform;
    std::function<void(QWidget*)> onDialog;
    // QPointer turns null when the dialog is destroyed, so a later dialog at the same address
    // would still be counted.
    QPointer<QWidget> handled;
    int dialogsShown = 0;
};

// The machine knows one account, "admin" with "s3cret". Another name or password makes the restart
// fail.
SimState LimitedUser(const QString& name = QStringLiteral("carol"))
{
    SimState state;
    state.isAdmin = false;
    state.currentUser = name;
    state.accounts = {{QStringLiteral("admin"), QString(), QStringLiteral("s3cret")}};
    return state;
}

} // namespace

class AdminStartCheckTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function. The language is fixed because one test compares
    // with a literal English "Error" text.
    void init() { SelectLanguage(QStringLiteral("en")); }

    void administratorGoesStraightOn();
    void storedAccountRestartsWithTheArguments_data();
    void storedAccountRestartsWithTheArguments();
    void localDomainsPassNoDomain_data();
    void localDomainsPassNoDomain();
    void ownNameInOtherCaseIsNoRestart();
    void failedRestartShowsTheDialogUnlessDontShow();
    void noScreenMeansNoDialog();
    void dialogShowsTheErrorAndForgetsAnAccountTheSystemRefused();
    void dialogSpeaksTheStoredLanguage_data();
    void dialogSpeaksTheStoredLanguage();
    void dialogWithAValidAccountRestartsWithoutArguments();
    void foldingTouchesOnlyAToZ();
};

void AdminStartCheckTest::administratorGoesStraightOn()
{
    // The stored account would work, so the user's being an administrator is the one reason left
    // for not restarting.
    SimState machine = LimitedUser();
    machine.isAdmin = true;
    CheckFixture f({"admin", "", "s3cret"}, machine);
    QCOMPARE(f.run(), AdminStartOutcome::GoOn);
    QVERIFY(f.relaunches().isEmpty());
    QCOMPARE(f.dialogsShown, 0);
}

void AdminStartCheckTest::storedAccountRestartsWithTheArguments_data()
{
    // The second column is what the restarted program must receive: the program name is dropped,
    // and so is what follows a known switch and its profile. "-a 2 x" becomes "-a 2", "-h ignored"
    // becomes "-h", and "-a" alone is passed on without a profile being made up.
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QStringList>("passedOn");
    QTest::newRow("none") << QStringList{"quillon"} << QStringList{};
    QTest::newRow("hidden") << QStringList{"quillon", "-h", "ignored"} << QStringList{"-h"};
    QTest::newRow("activate with its profile")
        << QStringList{"quillon", "-a", "2", "x"} << QStringList{"-a", "2"};
    QTest::newRow("silent with its profile")
        << QStringList{"quillon", "-as", "4"} << QStringList{"-as", "4"};
    QTest::newRow("activate without profile") << QStringList{"quillon", "-a"} << QStringList{"-a"};
}

void AdminStartCheckTest::storedAccountRestartsWithTheArguments()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QStringList, passedOn);
    CheckFixture f({"admin", "", "s3cret"}, LimitedUser());
    QCOMPARE(f.run(commandLine), AdminStartOutcome::EndThisInstance);
    const QList<SimLaunch> launches = f.platform->state().launches;
    QCOMPARE(launches.size(), 1);
    QCOMPARE(launches[0].user, QStringLiteral("admin"));
    // The restart has to launch this very executable, here the test program itself.
    QCOMPARE(launches[0].program, QCoreApplication::applicationFilePath());
    QCOMPARE(launches[0].arguments, passedOn);
    QCOMPARE(f.dialogsShown, 0);
}

void AdminStartCheckTest::localDomainsPassNoDomain_data()
{
    // The first three rows name the local machine or nothing at all, and an empty domain is passed
    // for them. The last row shows that a real domain goes through unchanged.
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("passed");
    QTest::newRow("localhost") << "localhost"
                               << "";
    QTest::newRow("loopback") << "127.0.0.1"
                              << "";
    QTest::newRow("blank") << " "
                           << "";
    QTest::newRow("a domain") << "OFFICE"
                              << "OFFICE";
}

void AdminStartCheckTest::localDomainsPassNoDomain()
{
    QFETCH(QString, domain);
    QFETCH(QString, passed);
    CheckFixture f({"admin", domain, "s3cret"}, LimitedUser());
    f.run();
    const QList<SimCall> calls = f.relaunches();
    QCOMPARE(calls.size(), 1);
    // The domain is the second argument of the recorded call.
    QCOMPARE(calls[0].arguments.at(1).toString(), passed);
}

void AdminStartCheckTest::ownNameInOtherCaseIsNoRestart()
{
    // The stored name differs from the current user in case alone, so restarting would gain
    // nothing and is not tried. The two fixtures show that the dialog then depends on the stored
    // "don't show" choice: none for true, one for false.
    CheckFixture f({"CAROL", "", "whatever", true}, LimitedUser("carol"));
    QCOMPARE(f.run(), AdminStartOutcome::GoOn);
    QVERIFY(f.relaunches().isEmpty());
    QCOMPARE(f.dialogsShown, 0);

    CheckFixture shown({"Carol", "", "whatever", false}, LimitedUser("carol"));
    QCOMPARE(shown.run(), AdminStartOutcome::GoOn);
    QVERIFY(shown.relaunches().isEmpty());
    QCOMPARE(shown.dialogsShown, 1);
}

void AdminStartCheckTest::failedRestartShowsTheDialogUnlessDontShow()
{
    // No account stored: the empty name is tried and fails.
    CheckFixture quiet({"", "", "", true}, LimitedUser());
    QCOMPARE(quiet.run(), AdminStartOutcome::GoOn);
    QCOMPARE(quiet.relaunches().size(), 1);
    QCOMPARE(quiet.relaunches()[0].result, 1326u);
    QCOMPARE(quiet.dialogsShown, 0);

    CheckFixture asking({"admin", "", "wrong"}, LimitedUser());
    QString caption;
    QString shownText;
    asking.onDialog = [&](QWidget* dialog) {
        caption = dialog->windowTitle();
        shownText = dialog->findChild<QLabel*>("lblResult")->text();
        QVERIFY(dialog->findChild<QLineEdit*>("txtName")->text().isEmpty());
        QVERIFY(dialog->findChild<QLineEdit*>("txtPass")->text().isEmpty());
        QVERIFY(!dialog->findChild<QCheckBox*>("chkShowAdminForm")->isChecked());
        QVERIFY(!dialog->findChild<QLineEdit*>("txtDomain")->isVisibleTo(dialog));
        // No other window exists yet at this point of the start-up.
        QVERIFY(!dialog->findChild<QLabel*>("imgLogo")->pixmap().isNull());
        dialog->close();
    };
    QCOMPARE(asking.run(), AdminStartOutcome::GoOn);
    QCOMPARE(asking.dialogsShown, 1);
    // The system refused the stored account: it is not kept.
    QCOMPARE(ReadAdminAccount(IniFile(asking.path)).name, QString());
    QCOMPARE(caption, LangText(Text::StartInAdminMode));
#ifdef _WIN32
    QCOMPARE(shownText, LangText(Text::EnterAdminAccountHiddenOnly) + u' ' + LangText(Text::AccountElevatesOnlyWithoutUac));
#else
    QCOMPARE(shownText, LangText(Text::EnterAdminAccountHidden)); // an account with rights as Linux
                                                                  // has them, plainly said
#endif
}

void AdminStartCheckTest::noScreenMeansNoDialog()
{
    // The wrong password makes the restart fail, which would normally bring up the dialog. Here
    // the caller rules it out.
    CheckFixture f({"admin", "", "wrong"}, LimitedUser());
    QCOMPARE(f.run({"quillon", "-as", "1"}, AdminDialogUse::None), AdminStartOutcome::GoOn);
    QCOMPARE(f.dialogsShown, 0);
}

void AdminStartCheckTest::dialogShowsTheErrorAndForgetsAnAccountTheSystemRefused()
{
    CheckFixture f({"", "", ""}, LimitedUser());
    QString result;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    f.onDialog = [&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("txtName");
        auto* password = dialog->findChild<QLineEdit*>("txtPass");
        QTest::keyClicks(name, "admin");
        QTest::keyClicks(password, "wrong pass");
        echo = password->echoMode();
        QTest::mouseClick(dialog->findChild<QCheckBox*>("chkShowAdminForm"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        result = dialog->findChild<QLabel*>("lblResult")->text();
        QVERIFY(dialog->isVisible());
        dialog->close();
    };
    QCOMPARE(f.run(), AdminStartOutcome::GoOn);

    QCOMPARE(echo, QLineEdit::Password);
#ifdef _WIN32
    QCOMPARE(result, QStringLiteral("Error 1326\n\r") + f.platform->accounts().ErrorMessage(1326));
#else
    QCOMPARE(result, QStringLiteral("Error: ") + LangText(Text::LogonRefused));
#endif
    // Refused by the system, so not kept; the dialog's choice is.
    const AdminAccount stored = ReadAdminAccount(IniFile(f.path));
    QCOMPARE(stored.name, QString());
    QCOMPARE(stored.password, QString());
    QVERIFY(stored.dontShow);
    QFile file(f.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("wrong pass"));
}

void AdminStartCheckTest::dialogSpeaksTheStoredLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("error");
    QTest::newRow("German") << "de"
                            << "Im Admin-Modus starten"
                            << "Fehler";
    QTest::newRow("Chinese") << "cn"
                             << "以管理员模式启动"
                             << "错误";
}

// The window comes before the main window, which selects the stored language: it selects it
// itself, for its texts and for the words of a failed logon.
void AdminStartCheckTest::dialogSpeaksTheStoredLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QString, error);
    CheckFixture f({"", "", ""}, LimitedUser());
    IniFile(f.path).writeString(QStringLiteral("Settings"), QStringLiteral("Language"), language);
    QString shownCaption;
    QString request;
    QString result;
    f.onDialog = [&](QWidget* dialog) {
        shownCaption = dialog->windowTitle();
        request = dialog->findChild<QLabel*>("lblResult")->text();
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtName"), "admin");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "wrong");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        result = dialog->findChild<QLabel*>("lblResult")->text();
        dialog->close();
    };
    QCOMPARE(f.run(), AdminStartOutcome::GoOn);
    QCOMPARE(shownCaption, caption);
#ifdef _WIN32
    QCOMPARE(request, LangText(Text::EnterAdminAccountHiddenOnly) + u' ' + LangText(Text::AccountElevatesOnlyWithoutUac));
    QVERIFY(result.startsWith(error + QStringLiteral(" 1326")));
#else
    QCOMPARE(request, LangText(Text::EnterAdminAccountHidden));
    QCOMPARE(result, error + QStringLiteral(": ") + LangText(Text::LogonRefused));
    QVERIFY(!result.contains(QStringLiteral("1326")));
#endif
}

void AdminStartCheckTest::dialogWithAValidAccountRestartsWithoutArguments()
{
    CheckFixture f({"", "", ""}, LimitedUser());
    // Nothing closes the dialog here: after a successful restart it has to close by itself, or
    // run() would not return.
    f.onDialog = [](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtName"), "admin");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "s3cret");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    };
    QCOMPARE(f.run({"quillon", "-as", "3"}), AdminStartOutcome::EndThisInstance);
    const QList<SimLaunch> launches = f.platform->state().launches;
    QCOMPARE(launches.size(), 1);
    QCOMPARE(launches[0].user, QStringLiteral("admin"));
    // Unlike a restart with the stored account, one from the dialog drops the command line, so
    // "-as 3" is not passed on.
    QVERIFY(launches[0].arguments.isEmpty());
}

void AdminStartCheckTest::foldingTouchesOnlyAToZ()
{
    // Letters outside a to z keep their case. "jörg" folds to "JöRG", which differs from "JÖRG",
    // so these two count as different users.
    QCOMPARE(FoldedUserName(QStringLiteral("aZ09_-é.xyz")), QStringLiteral("AZ09_-é.XYZ"));
    QVERIFY(FoldedUserName(QStringLiteral("jörg")) != FoldedUserName(QStringLiteral("JÖRG")));
}

QTEST_MAIN(AdminStartCheckTest)
#include "AdminStartCheckTest.moc"
