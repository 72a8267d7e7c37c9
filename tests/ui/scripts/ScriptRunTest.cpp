// A script made in the editor runs at the next activation, on this system's own terms.
#include "engine/Activation.h"
#include "lang/LangText.h"
#include "platform/linux/session/LinuxShell.h"
#include "platform/sim/SimPlatform.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/scripts/ScriptsWindow.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <memory>

using namespace quillon;

namespace {

// The simulated machine's adapters, and this system's shell for the scripts.
class SimMachineWithRealShell : public SimPlatform {
public:
    explicit SimMachineWithRealShell(SimState state) : SimPlatform(std::move(state)) { }
    Shell& shell() override { return shell_; }

private:
    LinuxShell shell_;
};

// The setting id "{sim0}" must match SettingID in WriteSettings, which is how the profile's device
// finds this adapter.
SimState OneAdapter()
{
    SimState state;
    SimAdapter adapter;
    adapter.settingId = "{sim0}";
    adapter.caption = "[00000001] Sim adapter";
    state.adapters.append(adapter);
    return state;
}

// Polls for up to 250 × 20 ms, about five seconds, because the script runs in a process of its
// own. qWait keeps the event loop going meanwhile. A file that cannot be opened gives "<missing>",
// which differs from an empty one.
QByteArray WaitForFile(const QString& path)
{
    QFile file(path);
    for (int tries = 0; tries < 250 && !file.exists(); ++tries)
        QTest::qWait(20);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class ScriptRunTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void newScriptFromTheEditorRuns();
    void fileThatCannotRunIsAnErrorWithItsReason();

private:
    void WriteSettings(const QByteArray& profile);

    std::unique_ptr<QTemporaryDir> dir_;
    QString settings_;
    ActivationState state_;
};

// Runs before each test. Assigning a new QTemporaryDir destroys the previous one and its files, so
// no marker is left over from an earlier test. English is selected because results are compared
// with literal texts such as "OK".
void ScriptRunTest::init()
{
    SelectLanguage(QStringLiteral("en"));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings_ = dir_->filePath(QStringLiteral("settings.ini"));
    qputenv("QUILLON_SETTINGS", settings_.toUtf8());
    state_ = ActivationState{};
}

// The profile text is appended last so that its lines fall into section [0]. With an empty
// argument the profile has scripts switched on but no ScriptPath yet.
void ScriptRunTest::WriteSettings(const QByteArray& profile)
{
    QFile file(settings_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Device0]\nSettingID={sim0}\n[0]\nname=Office\nDeviceID=0\nchkIP=0\nchkDNS=0\n"
               "chkScript=1\n"
               + profile);
}

void ScriptRunTest::newScriptFromTheEditorRuns()
{
    WriteSettings({});
    // The file does not exist yet; choosing its name in the New dialog creates it.
    const QString script = dir_->filePath(QStringLiteral("before.sh"));
    const auto chooser = [&](QWidget*, const QString&) { return script; };
    ScriptsWindow editor([] { return QStringLiteral("0"); }, ScriptFileDialogs{chooser, chooser});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* text = editor.findChild<QsciScintilla*>(QStringLiteral("SynScript"));
    QVERIFY(!text->isEnabled());
    QVERIFY(editor.findChild<QLabel*>(QStringLiteral("lblNoScript"))->isVisible());

    editor.bicNewClick();
    QCOMPARE(text->text(), QStringLiteral("#!/bin/sh"));
    QVERIFY(QFile::permissions(script) & QFile::ExeOwner);
    text->setFocus();
    // The caret goes to the end first, so that Return opens a second line below "#!/bin/sh"
    // instead of splitting it.
    text->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClick(text, Qt::Key_Return);
    // The marker has no folder, so finding it in dir_ below also shows that the script ran with
    // that folder as its working directory.
    QTest::keyClicks(text, QStringLiteral("echo ran > marker"));
    editor.btnSaveClick();

    SimMachineWithRealShell machine(OneAdapter());
    ActivationDialog dialog(state_);
    dialog.show();
    RunActivation(machine, dialog, state_, {settings_, QStringLiteral("0"), StartMode::Normal});
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblScriptResult"))->text(),
             QStringLiteral("OK"));
    QCOMPARE(WaitForFile(dir_->filePath(QStringLiteral("marker"))), QByteArray("ran\n"));
}

void ScriptRunTest::fileThatCannotRunIsAnErrorWithItsReason()
{
    QFile notes(dir_->filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("echo ran > marker\n");
    // Closing flushes the text to disk before the activation looks at the file.
    notes.close();
    // The stored path is relative, yet the tooltip must name the full path, so it is resolved
    // against the settings folder.
    WriteSettings("ScriptPath=notes.txt\n");

    SimMachineWithRealShell machine(OneAdapter());
    ActivationDialog dialog(state_);
    dialog.show();
    RunActivation(machine, dialog, state_, {settings_, QStringLiteral("0"), StartMode::Normal});
    auto* row = dialog.findChild<QLabel*>(QStringLiteral("lblScriptResult"));
    QCOMPARE(row->text(), LangText(Text::Error));
    QCOMPARE(row->toolTip(), LangText(Text::ScriptNotRunnable).arg(notes.fileName()));
    // A script started by mistake would leave its marker a little later, so the check for its
    // absence waits first.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("marker"))));
}

QTEST_MAIN(ScriptRunTest)
#include "ScriptRunTest.moc"
