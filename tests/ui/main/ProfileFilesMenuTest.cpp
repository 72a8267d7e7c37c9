/*
 * Checks the export and import of profiles as files, and the listing of provided profiles in the
 * tray and tab menus. Tests build a window over shared settings and two simulated adapters, call
 * the files menu directly with a path, and compare settings.ini afterwards. Dialogs that open on
 * the way are answered by a timer, which has to be running before the import starts.
 */
#include "ui/main/ProfileFilesMenu.h"
#include "MainWindowFixture.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMenu>
#include <QTabBar>

namespace {

// Tab 2, Lab, is current at the start and is therefore what ExportTo writes. Zero alone has
// ShowInTray=1, so it is the one own profile expected in the tray menu.
const QByteArray kSettings = "[Settings]\nLanguage=en\nCurrentTab=2\nDevices=1\n"
                             "[Device0]\nSettingID={eth0}\nMACAddress=52:54:00:00:00:0A\n"
                             "[0]\nname=Zero\nShowInTray=1\n[1]\nname=One\n"
                             "[2]\nname=Lab\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.3.0.2:255.255.0.0|\nShowInTray=0\n"
                             "[3]\nname=Three\n[4]\nname=Four\n[5]\nname=Five\n";

quillon::SimState TwoAdapters()
{
    quillon::SimState machine;
    for (const char* name : {"eth0", "wlan0"}) {
        quillon::SimAdapter adapter;
        adapter.settingId = QStringLiteral("{%1}").arg(QLatin1String(name));
        adapter.caption = QStringLiteral("[00000001] %1 adapter").arg(QLatin1String(name));
        // The QByteArray makes this compare the characters; two plain char pointers would compare
        // addresses.
        adapter.macAddress = name == QByteArray("eth0") ? "52:54:00:00:00:0A" : "52:54:00:00:00:0B";
        machine.adapters.append(adapter);
        machine.connectionNames[adapter.settingId] = QLatin1String(name);
    }
    return machine;
}

// Answers the adapter question with its first adapter and every message box with its first
// button (keeping its text in `message`), for as long as `owner` lives.
void AnswerDialogs(QObject* owner, QString* message = nullptr)
{
    // Unlike WhenModalOpens, this timer keeps running after an answer, so an import may open
    // several dialogs in a row. A tick with no modal window does nothing, as both casts give null.
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [message] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QInputDialog*>(modal)) {
            question->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A later box overwrites the text of an earlier one.
            if (message)
                *message = box->text();
            box->buttons().first()->click();
        }
    });
    timer->start(20);
}

quillon::ProfileFilesMenu& FilesMenu(const MainWindowFixture& f)
{
    return *f.form->findChild<quillon::ProfileFilesMenu*>(QStringLiteral("ProfileFilesMenu"));
}

} // namespace

class ProfileFilesMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The folder is shared by all of them, so files
    // left by one test would otherwise turn up in the menus of the next.
    void init()
    {
        qputenv("QUILLON_PROVIDED_PROFILES", provided.path().toUtf8());
        QFile::remove(provided.filePath("10-site.ini"));
        QFile::remove(provided.filePath("20-broken.ini"));
    }

    void exportThenImportIntoAnotherTabAsksForTheAdapterWhenNoneMatches()
    {
        MainWindowFixture f(kSettings, TwoAdapters());
        QVERIFY(f.show());
        const QString file = f.dir.filePath(QStringLiteral("lab.ini"));
        FilesMenu(f).ExportTo(file);
        QVERIFY(QFile::exists(file));

        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadWrite));
        QByteArray contents = exported.readAll();
        // Neither the MAC nor the name fits eth0 or wlan0 any more, which forces the import to ask
        // for the adapter.
        contents.replace("MACAddress=52:54:00:00:00:0A", "MACAddress=02:00:00:00:00:99");
        contents.replace("Name=eth0", "Name=elsewhere");
        // Reading left the position at the end; without the cut the edited text would be appended
        // to the old export.
        exported.resize(0);
        exported.write(contents);
        exported.close();

        f.find<QTabBar>("tabsSet")->setCurrentIndex(4);
        AnswerDialogs(f.form.get());
        FilesMenu(f).ImportFrom(file);
        QCOMPARE(f.read("4", "name"), QStringLiteral("Lab"));
        QCOMPARE(f.read("4", "IPList"), QStringLiteral("10.3.0.2:255.255.0.0|"));
        QCOMPARE(f.read("4", "DeviceID"), QStringLiteral("0")); // the first adapter, as answered
        QCOMPARE(f.find<QTabBar>("tabsSet")->tabText(4), QStringLiteral("Lab"));
        // The profile that was exported keeps its name in its own tab.
        QCOMPARE(f.read("2", "name"), QStringLiteral("Lab"));
    }

    void aBrokenImportSaysWhyAndChangesNothing()
    {
        MainWindowFixture f(kSettings, TwoAdapters());
        QVERIFY(f.show());
        const QString file = f.dir.filePath(QStringLiteral("bad.ini"));
        QFile bad(file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // WINSList stands on the fifth line and its address has three parts instead of four, hence
        // the bad.ini:5 expected in the message.
        bad.write("[Quillon]\nFormat=1\n[Profile]\nname=Bad\nWINSList=1.2.3|\n");
        bad.close();
        // Taken after the window is shown, so anything written at startup does not count as a
        // change by the import.
        const QByteArray before = f.bytes();
        QString message;
        AnswerDialogs(f.form.get(), &message);
        FilesMenu(f).ImportFrom(file);
        QVERIFY2(message.contains(QStringLiteral("bad.ini:5: WINSList")), qPrintable(message));
        QCOMPARE(f.bytes(), before);
    }

    void trayAndTabMenuListProvidedProfilesAfterTheUsersOwn()
    {
        WriteProvided("10-site.ini",
                      "[Quillon]\nFormat=1\n[Adapter]\nName=eth0\n"
                      "[Profile]\nname=Site\nchkIP=1\nIPradio=0\n");
        // chkIP=on is the fifth line, the 5 in the expected menu text.
        WriteProvided("20-broken.ini", "[Quillon]\nFormat=1\n[Profile]\nname=x\nchkIP=on\n");
        MainWindowFixture f(kSettings, TwoAdapters());
        const QByteArray before = f.bytes();
        f.form->RefillTrayMenu();
        QStringList texts;
        QList<bool> enabled;
        for (QAction* action : f.form->trayMenu()->actions()) {
            texts.append(action->text());
            enabled.append(action->isEnabled());
        }
        // The empty text is the separator between the user's own profiles and the provided ones.
        QCOMPARE(texts.mid(0, 4),
                 (QStringList{QStringLiteral("Zero"), QString(), QStringLiteral("Site (provided)"),
                              QStringLiteral("20-broken.ini: 5: chkIP: \"on\" "
                                             "is not 0 or 1")}));
        // The broken file is listed with its error but cannot be chosen.
        QCOMPARE(enabled.mid(2, 2), (QList<bool>{true, false}));

        // Emitted by hand, since the menu is never opened here.
        emit f.form->tabMenu()->aboutToShow();
        QCOMPARE(f.find<QAction>("ExportProfile1")->text(), QStringLiteral("Export…"));
        QCOMPARE(f.find<QAction>("ImportProfile1")->text(), QStringLiteral("Import…"));
        QMenu* providedMenu = f.find<QMenu>("ProvidedProfiles1");
        QCOMPARE(providedMenu->actions().size(), 2);
        // The user's tabs are numbered 0 to 5, so the first provided profile gets 6.
        QCOMPARE(providedMenu->actions().first()->data().toInt(), 6);
        QCOMPARE(f.bytes(), before);
    }

private:
    // QVERIFY returns only from this helper; after a failure here the calling test still runs on.
    void WriteProvided(const char* name, const QByteArray& contents)
    {
        QFile file(provided.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir provided;
};

QTEST_MAIN(ProfileFilesMenuTest)
#include "ProfileFilesMenuTest.moc"
