/*
 * Drives the scripts window as a user would and compares the files and settings it leaves on disk
 * byte for byte. A test usually writes its script files and settings.ini, calls Show() to load
 * them, edits or clicks through the accessors, and reads the results with Stored() and
 * ReadBytes(). The window asks for its profile section and for dialog answers through lambdas over
 * section_ and choice_, so a test steers it by changing those fields. Files must be in place
 * before Show(), since that is when the window reads them.
 */
#include "ui/scripts/ScriptsWindow.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <memory>

using quillon::IniFile;
using quillon::ScriptFileError;
using quillon::ScriptPauseError;
using quillon::ScriptsWindow;

namespace {

// Gives "<missing>" for a file that cannot be opened, so that an absent file is not mistaken for
// one that was emptied.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders too, so names such as "sub/net.cmd" work directly. The file is closed
// on return, which puts its bytes on disk. A failing QVERIFY here marks the test as failed but
// returns from this helper only; the caller goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// A program folder of its own (the folder of settings.ini) for every test, file dialogs that
// answer what the test put ready, and the window over profile "0".
class ScriptsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void chosenFileIsStoredRelativeUnderProgramFolder_data();
    void chosenFileIsStoredRelativeUnderProgramFolder();
    void highlighterFollowsExactExtension_data();
    void highlighterFollowsExactExtension();
    void commentsAreNavy_data();
    void commentsAreNavy();
    void fileIsWrittenBackInTheFormItWasRead_data();
    void fileIsWrittenBackInTheFormItWasRead();
    void editedLinesAreWrittenWithTheFilesLineBreak();
    void latin1ScriptThatGainsOtherCharactersBecomesUtf8();
    void writingKeepsTheExecutableBit();
    void lettersAsPauseRefuseOkAndWriteNothing();
    void badPauseKeepsTheTabAndItsText();
    void pausesOfBothTabsAreStoredUnchanged();
    void cancelLeavesSettingsAndFilesUnchanged();
    void newScriptOverExistingFileEmptiesItAtOnce();
    void newScriptThatCannotBeCreatedReportsAndKeepsPath();
    void editorIsDisabledWithoutScriptAndAfterRemove();
    void editorAndIconsAreMadeForTheFirstShowing();
    void typingNeverReachesOkOrCancel();
    void horizontalScrollBarOnlyForWideLines();
    void bothTabsShowWholeWithoutScrollArrows();
    void openReplacesTypedText();
    void dialogsStartInTheScriptsFolder();
    void startFolderOfAStoredPath_data();
    void startFolderOfAStoredPath();
    void missingFileKeepsItsPathAndIsNotCreated();
    void unreadableScriptIsReportedAndTheOtherLoaded();
    void fileWithAZeroByteIsOnlyShownAndKept();
    void okWritesTheProfileOpenedFor();
    void unwritableSettingsWriteNoScript();
    void fileErrorsNameTheFile();

private:
    void WriteSettings(const QByteArray& text);
    void Show();
    // Reads from section "0" whatever section_ says. A key that is not there gives "<absent>",
    // which keeps it apart from a key stored with an empty value.
    QString Stored(const QString& key) const;
    QString Program(const QString& relative) const { return dir_->filePath(relative); }
    // Null until the window has been shown once, because the editor is made only then.
    QsciScintilla* Editor() const { return form_->findChild<QsciScintilla*>("SynScript"); }
    QLineEdit* Pause() const { return form_->findChild<QLineEdit*>("txtSecToWait"); }
    QTabBar* Tabs() const { return form_->findChild<QTabBar*>("tabBeforeAfter"); }
    QString PathLabel() const { return form_->findChild<QLabel*>("lblScriptPath")->text(); }

    std::unique_ptr<QTemporaryDir> dir_;
    // A second folder outside the program folder, for scripts that have to be stored with their
    // absolute path.
    std::unique_ptr<QTemporaryDir> elsewhere_;
    QString settings_;
    // The window's lambda reads this whenever it is called, so a test can change the current
    // profile even while the window is open.
    QString section_;
    // The answer of both file dialogs; left empty, it stands for a cancelled dialog.
    QString choice_;
    // The folders the dialogs were asked to start in, for New and Open together, in the order of
    // the calls.
    QStringList startFolders_;
    std::unique_ptr<ScriptsWindow> form_;
};

// Runs before each test function and each data row. QUILLON_SETTINGS is set before the window is
// built, but settings.ini itself is not created: a test that skips WriteSettings works without
// one.
void ScriptsWindowTest::init()
{
    quillon::SelectLanguage(QStringLiteral("en"));
    dir_ = std::make_unique<QTemporaryDir>();
    elsewhere_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid() && elsewhere_->isValid());
    settings_ = Program(QStringLiteral("settings.ini"));
    qputenv("QUILLON_SETTINGS", settings_.toUtf8());
    section_ = QStringLiteral("0");
    choice_.clear();
    startFolders_.clear();
    const auto chooser = [this](QWidget*, const QString& startFolder) {
        startFolders_.append(startFolder);
        return choice_;
    };
    form_ = std::make_unique<ScriptsWindow>([this] { return section_; },
                                            quillon::ScriptFileDialogs{chooser, chooser});
}

// The window goes first, while the folders it has files in still exist.
void ScriptsWindowTest::cleanup()
{
    form_.reset();
    elsewhere_.reset();
    dir_.reset();
}

void ScriptsWindowTest::WriteSettings(const QByteArray& text)
{
    WriteBytes(settings_, text);
}

void ScriptsWindowTest::Show()
{
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

QString ScriptsWindowTest::Stored(const QString& key) const
{
    return IniFile(settings_).readString(QStringLiteral("0"), key, QStringLiteral("<absent>"));
}

void ScriptsWindowTest::chosenFileIsStoredRelativeUnderProgramFolder_data()
{
    QTest::addColumn<QString>("where"); // "program", "sibling" or "elsewhere"
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("relative");
    QTest::newRow("in the program folder") << "program"
                                           << "net.bat" << true;
    QTest::newRow("in a sub-folder") << "program"
                                     << "sub/net.cmd" << true;
    // The sibling is the program folder's path plus "x": for /tmp/abc it is /tmp/abcx. Comparing
    // bare path prefixes would take /tmp/abcx/net.bat for a file inside /tmp/abc, so the folder
    // separator has to count.
    QTest::newRow("a folder whose name starts alike") << "sibling"
                                                      << "net.bat" << false;
    QTest::newRow("elsewhere") << "elsewhere"
                               << "net.bat" << false;
}

void ScriptsWindowTest::chosenFileIsStoredRelativeUnderProgramFolder()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(bool, relative);
    QString folder = where == "program" ? dir_->path() : elsewhere_->path();
    if (where == "sibling")
        folder = dir_->path() + QStringLiteral("x");
    const QString file = folder + QLatin1Char('/') + name;
    WriteBytes(file, "echo on");
    Show();
    choice_ = file;
    form_->bicOpenClick();
    const QString expected = relative ? name : file;
    QCOMPARE(PathLabel(), expected);
    QCOMPARE(Editor()->text(), QStringLiteral("echo on"));
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptPath"), expected);
    // Neither temporary folder contains the sibling, so neither removes it.
    if (where == "sibling")
        QDir(folder).removeRecursively();
}

// Each row lists files opened one after another in the same window, and the language expected
// after the last. An extension the window does not know leaves the highlighter of the file before
// it.
void ScriptsWindowTest::highlighterFollowsExactExtension_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("language");
#ifdef _WIN32
    QTest::newRow("starts with batch") << QStringList{"plain.txt"} << "Batch";
#else
    QTest::newRow("starts with shell") << QStringList{"plain.txt"} << "Bash";
    QTest::newRow("sh after js") << QStringList{"a.js", "a.sh"} << "Bash";
#endif
    QTest::newRow("vbs") << QStringList{"a.vbs"} << "VBScript";
    QTest::newRow("vb") << QStringList{"a.vb"} << "VBScript";
    QTest::newRow("jse") << QStringList{"a.jse"} << "JavaScript";
    QTest::newRow("cmd after js") << QStringList{"a.js", "a.cmd"} << "Batch";
    QTest::newRow("txt after js keeps it") << QStringList{"a.js", "a.txt"} << "JavaScript";
    // Extensions are compared with their case: "BAT" is not "bat", so the VBScript highlighter
    // from a.vbe stays.
    QTest::newRow("BAT in capitals changes nothing") << QStringList{"a.vbe", "a.BAT"} << "VBScript";
    // The file is named "run" and has no extension; the ".vbs" belongs to its folder and must not
    // choose VBScript.
    QTest::newRow("a dot in a folder counts not")
        << QStringList{"a.js", "d.vbs/run"} << "JavaScript";
}

void ScriptsWindowTest::highlighterFollowsExactExtension()
{
    QFETCH(QStringList, names);
    QFETCH(QString, language);
    Show();
    for (const QString& name : names) {
        choice_ = Program(name);
        WriteBytes(choice_, "x");
        form_->bicOpenClick();
    }
    QCOMPARE(QString::fromLatin1(Editor()->lexer()->language()), language);
}

void ScriptsWindowTest::commentsAreNavy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("comment"); // the bytes that must be drawn as a comment
    QTest::addColumn<QByteArray>("other"); // bytes that must not be
    // The apostrophe inside the string literal must not start a comment; the one after it does.
    QTest::newRow("VBScript quote") << "a.vbs" << QByteArray("x = \"it's\" ' note")
                                    << QByteArray("' note") << QByteArray("it's");
    QTest::newRow("VBScript REM") << "a.vbs" << QByteArray("Dim x\r\nrem all of it")
                                  << QByteArray("rem all") << QByteArray("Dim");
    QTest::newRow("JScript line") << "a.js" << QByteArray("var x; // note") << QByteArray("// note")
                                  << QByteArray("var");
    // The checked bytes stand on the second line, so the comment state has to carry over the line
    // break.
    QTest::newRow("JScript block")
        << "a.jse" << QByteArray("/* a\r\nb */ f();") << QByteArray("b */") << QByteArray("f()");
}

void ScriptsWindowTest::commentsAreNavy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, comment);
    QFETCH(QByteArray, other);
    WriteBytes(Program(name), text);
    Show();
    choice_ = Program(name);
    form_->bicOpenClick();
    QsciScintilla* editor = Editor();
    // Scintilla normally styles text as it is needed for display. Asking for the range 0 to -1,
    // the whole document, makes sure the style bytes read below are there.
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    // Looks up the style at the first occurrence of the bytes, then that style's text colour.
    // Offsets in the file serve as editor positions because the rows are plain ASCII and load
    // unchanged. In a new row, pick bytes whose first occurrence is the one meant.
    const auto foreground = [&](const QByteArray& part) {
        const unsigned long at = static_cast<unsigned long>(text.indexOf(part));
        const long style = editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at);
        return editor->SendScintilla(QsciScintilla::SCI_STYLEGETFORE,
                                     static_cast<unsigned long>(style));
    };
    // 128 << 16 is 0x800000: blue 0x80, with green and red zero.
    const long navy = 128L << 16; // Scintilla colours are 0xBBGGRR
    QCOMPARE(foreground(comment), navy);
    // The last byte is checked as well, so that a comment coloured only at its opening mark does
    // not pass.
    QCOMPARE(foreground(comment.right(1)), navy);
    QVERIFY(foreground(other) != navy);
}

void ScriptsWindowTest::fileIsWrittenBackInTheFormItWasRead_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("written");
    // The length is passed explicitly because the text holds zero bytes, at the first of which a
    // plain C string would end. The mark is a literal of its own, since the "e" after it would
    // otherwise be read as another hex digit of \xFE.
    const QByteArray le("\xFF\xFE"
                        "e\0c\0h\0o\0 \0\xE4\0\r\0\n\0"
                        "d\0i\0r\0",
                        22);
    QTest::newRow("UTF-16 little-endian") << le << le;
    const QByteArray be("\xFE\xFF"
                        "\0e\0c\0h\0o\0 \0\xE4\0\r\0\n\0d\0i\0r",
                        22);
    // Both byte orders are read, but UTF-16 is written in one: the file that began FE FF comes
    // back beginning FF FE.
    QTest::newRow("UTF-16 big-endian becomes little-endian") << be << le;
    const QByteArray eightBit("echo \xC3\xA4\r\ndir");
    QTest::newRow("8-bit") << eightBit << eightBit;
    QTest::newRow("8-bit with a UTF-8 mark")
        << QByteArray("\xEF\xBB\xBFREM x\r\ndir") << QByteArray("\xEF\xBB\xBFREM x\r\ndir");
    // A file in another 8-bit code page keeps its bytes, as it shows them.
    const QByteArray latin1("echo \xE4\x80\r\ndir");
    // E4 opens a three-byte UTF-8 sequence, but only 80 follows before the CR, so the text is not
    // valid UTF-8 and must be kept as single bytes.
    QTest::newRow("8-bit that is no UTF-8") << latin1 << latin1;
    // Here the sequence opened by E4 is cut off by the end of the file, a case a decoder could
    // take for merely unfinished input.
    QTest::newRow("8-bit ending in a lead byte")
        << QByteArray("dir\r\nx\xE4") << QByteArray("dir\r\nx\xE4");
    // A shell would take a CR for part of a command: the file's own break is kept.
    QTest::newRow("lone LF and final break") << QByteArray("a\nb\n") << QByteArray("a\nb");
}

void ScriptsWindowTest::fileIsWrittenBackInTheFormItWasRead()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, written);
    WriteBytes(Program("before.bat"), read);
    WriteSettings("[0]\nScriptPath=before.bat\n");
    Show();
    // Each row shows two lines, including "a\nb\n": its final break does not open an empty third
    // line, and it is not written back either.
    QCOMPARE(Editor()->lines(), 2);
    form_->btnSaveClick();
    QCOMPARE(ReadBytes(Program("before.bat")), written);
}

// The editor text mixes LF and CRLF, as pasted text may. On saving, each break becomes the CRLF
// found when the file was read, so the result is the 2-byte mark plus 15 UTF-16 units, 32 bytes.
void ScriptsWindowTest::editedLinesAreWrittenWithTheFilesLineBreak()
{
    WriteBytes(Program("after.js"),
               QByteArray("\xFF\xFE"
                          "x\0\r\0\n\0y\0",
                          10));
    WriteSettings("[0]\nScriptPath2=after.js\n");
    Show();
    // ScriptPath2 belongs to the second tab; the first one has no script here.
    Tabs()->setCurrentIndex(1);
    Editor()->setText(QStringLiteral("one\ntwo\r\nthree"));
    form_->btnSaveClick();
    QCOMPARE(ReadBytes(Program("after.js")),
             QByteArray("\xFF\xFE"
                        "o\0n\0e\0\r\0\n\0t\0w\0o\0\r\0\n\0t\0h\0r\0e\0e\0",
                        32));
}

void ScriptsWindowTest::latin1ScriptThatGainsOtherCharactersBecomesUtf8()
{
#ifdef _WIN32
    QSKIP("the 8-bit form is the ANSI code page on Windows, which holds the euro sign");
#endif
    // E4 on its own is not valid UTF-8, so it is read as one 8-bit character, "ä".
    WriteBytes(Program("before.bat"), "echo \xE4");
    WriteSettings("[0]\nScriptPath=before.bat\n");
    Show();
    QCOMPARE(Editor()->text(), QStringLiteral("echo \u00E4"));
    // Latin-1 has no euro sign, so the file cannot keep its form. The whole text changes to UTF-8,
    // which turns the old E4 into C3 A4 as well.
    Editor()->setText(Editor()->text() + QStringLiteral(" \u20AC"));
    form_->btnSaveClick();
    QCOMPARE(ReadBytes(Program("before.bat")), QByteArray("echo \xC3\xA4 \xE2\x82\xAC"));
}

void ScriptsWindowTest::writingKeepsTheExecutableBit()
{
#ifdef _WIN32
    QSKIP("Windows files have no executable bit");
#endif
    const QString script = Program("run.sh");
    WriteBytes(script, "#!/bin/sh\ntrue\n");
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // WriteBytes creates the file without the executable bit, so it is set here, before the window
    // reads and rewrites the script.
    QVERIFY(QFile::setPermissions(script, executable));
    WriteSettings("[0]\nScriptPath=run.sh\n");
    Show();
    form_->btnSaveClick();
    QCOMPARE(ReadBytes(script), QByteArray("#!/bin/sh\ntrue"));
    QVERIFY(QFile::permissions(script) & QFile::ExeOwner);
}

void ScriptsWindowTest::lettersAsPauseRefuseOkAndWriteNothing()
{
    WriteBytes(Program("b.bat"), "echo");
    WriteSettings("[0]\nScriptPath=b.bat\nScriptDelayBefore=4\n");
    const QByteArray settingsBefore = ReadBytes(settings_);
    Show();
    // The script is changed too, which shows that the pause is checked before anything is written:
    // a later check would leave a new script beside old settings.
    Editor()->setText(QStringLiteral("changed"));
    Pause()->setText(QStringLiteral("ab"));
    QSignalSpy stored(form_.get(), &ScriptsWindow::profileStored);
    try {
        form_->btnSaveClick();
        // Reached only if no exception came. The try block is used instead of
        // QVERIFY_THROWS_EXCEPTION because the message is compared as well.
        QFAIL("OK took a pause that is no integer");
    } catch (const ScriptPauseError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("'ab' is not a valid integer value"));
    }
    QCOMPARE(ReadBytes(settings_), settingsBefore);
    QCOMPARE(ReadBytes(Program("b.bat")), QByteArray("echo"));
    QCOMPARE(stored.count(), 0);
    // A refused OK leaves the window open, so the typed text is not lost.
    QVERIFY(form_->isVisible());
}

void ScriptsWindowTest::badPauseKeepsTheTabAndItsText()
{
    WriteBytes(Program("b.bat"), "echo");
    WriteSettings("[0]\nScriptPath=b.bat\nScriptDelayBefore=4\n");
    Show();
    Editor()->setText(QStringLiteral("typed"));
    Pause()->setText(QString());
    // Leaving a tab takes over its pause, so an empty one is refused here just as on OK. The tab
    // bar has to return to index 0; otherwise it would name one script while the fields showed the
    // other.
    QVERIFY_THROWS_EXCEPTION(ScriptPauseError, Tabs()->setCurrentIndex(1));
    QCOMPARE(Tabs()->currentIndex(), 0);
    QCOMPARE(Editor()->text(), QStringLiteral("typed"));
    Pause()->setText(QStringLiteral("5"));
    Tabs()->setCurrentIndex(1);
    QCOMPARE(Pause()->text(), QStringLiteral("0"));
    Tabs()->setCurrentIndex(0);
    // The text survived the trip to the other tab although nothing has been saved: each tab's
    // edits are held in memory until OK.
    QCOMPARE(Editor()->text(), QStringLiteral("typed"));
    QCOMPARE(Pause()->text(), QStringLiteral("5"));
}

void ScriptsWindowTest::pausesOfBothTabsAreStoredUnchanged()
{
    // A stored pause that is not a number is shown as 0 instead of raising an error.
    WriteSettings("[0]\nScriptDelayBefore=x\n");
    Show();
    QCOMPARE(Pause()->text(), QStringLiteral("0"));
    Pause()->clear();
    QTest::keyClicks(Pause(), QStringLiteral("-99"));
    QCOMPARE(Pause()->text(), QStringLiteral("-99"));
    Tabs()->setCurrentIndex(1);
    Pause()->clear();
    // Typing is used because the field's limit of three characters is under test: "-99" fits
    // whole, while "9991" loses its last digit.
    QTest::keyClicks(Pause(), QStringLiteral("9991"));
    QCOMPARE(Pause()->text(), QStringLiteral("999"));
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptDelayBefore"), QStringLiteral("-99"));
    QCOMPARE(Stored("ScriptDelayAfter"), QStringLiteral("999"));
    // The key is written with an empty value although no script was chosen; had it been left out,
    // Stored() would give "<absent>".
    QCOMPARE(Stored("ScriptPath"), QString());
    // The next showing opens on the tab last shown.
    Show();
    QCOMPARE(Tabs()->currentIndex(), 1);
    QCOMPARE(Pause()->text(), QStringLiteral("999"));
}

void ScriptsWindowTest::cancelLeavesSettingsAndFilesUnchanged()
{
    WriteBytes(Program("b.bat"), "before");
    WriteBytes(Program("a.bat"), "after");
    WriteSettings("[0]\nScriptPath=b.bat\nScriptPath2=a.bat\nScriptDelayBefore=1\n");
    const QByteArray settingsBefore = ReadBytes(settings_);
    QSignalSpy stored(form_.get(), &ScriptsWindow::profileStored);
    Show();
    Editor()->setText(QStringLiteral("x"));
    Pause()->setText(QStringLiteral("7"));
    // Switching tabs takes the first tab's edits into memory, so Cancel has two changed scripts
    // and two changed pauses to drop.
    Tabs()->setCurrentIndex(1);
    Editor()->setText(QStringLiteral("y"));
    Pause()->setText(QStringLiteral("8"));
    form_->btnCancelClick();
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadBytes(settings_), settingsBefore);
    QCOMPARE(ReadBytes(Program("b.bat")), QByteArray("before"));
    QCOMPARE(ReadBytes(Program("a.bat")), QByteArray("after"));
    QCOMPARE(stored.count(), 0);
    Show();
    // The window opens again on the second tab and reads the file anew, so the discarded "y" must
    // not reappear.
    QCOMPARE(Editor()->text(), QStringLiteral("after"));
}

void ScriptsWindowTest::newScriptOverExistingFileEmptiesItAtOnce()
{
    WriteBytes(Program("old.vbs"), "MsgBox 1");
    Show();
    choice_ = Program("old.vbs");
    form_->bicNewClick();
    // No OK has been clicked yet: choosing an existing file under New empties it straight away,
    // and a later Cancel could not bring the text back.
    QCOMPARE(ReadBytes(Program("old.vbs")), QByteArray());
    QCOMPARE(Editor()->text(), QString());
    QVERIFY(Editor()->isEnabled());
    QCOMPARE(PathLabel(), QStringLiteral("old.vbs"));
    QCOMPARE(QString::fromLatin1(Editor()->lexer()->language()), QStringLiteral("VBScript"));
}

void ScriptsWindowTest::newScriptThatCannotBeCreatedReportsAndKeepsPath()
{
    Show();
    choice_ = Program("no-such-folder/new.bat");
    try {
        form_->bicNewClick();
        QFAIL("a file that could not be created was read");
    } catch (const ScriptFileError& error) {
        QVERIFY(QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Cannot open file \"%1\". ")
                                    .arg(QDir::toNativeSeparators(choice_))));
    }
    // The path is taken over although creating the file failed, so the label shows what was
    // chosen.
    QCOMPARE(PathLabel(), QStringLiteral("no-such-folder/new.bat"));
    // OK must succeed now: it stores the path but does not try to create the file again.
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptPath"), QStringLiteral("no-such-folder/new.bat"));
    QVERIFY(!QFile::exists(choice_));
}

void ScriptsWindowTest::editorIsDisabledWithoutScriptAndAfterRemove()
{
    WriteBytes(Program("b.bat"), "echo");
    WriteSettings("[0]\nScriptPath=b.bat\nScriptPath2=\n");
    Show();
    QVERIFY(Editor()->isEnabled());
    Tabs()->setCurrentIndex(1);
    QVERIFY(!Editor()->isEnabled());
    Tabs()->setCurrentIndex(0);
    // Clearing only detaches the script from the profile; the file itself is still there with its
    // text at the end.
    form_->bicClearClick();
    QVERIFY(!Editor()->isEnabled());
    QCOMPARE(Editor()->text(), QString());
    QCOMPARE(PathLabel(), QString());
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptPath"), QString());
    QCOMPARE(ReadBytes(Program("b.bat")), QByteArray("echo"));
}

// A clicked Cancel used to keep the focus; at the next showing the first space typed pressed it
// and closed the window. Each showing puts the focus into the editor, or onto the tabs.
void ScriptsWindowTest::typingNeverReachesOkOrCancel()
{
    WriteBytes(Program("b.bat"), "echo");
    // Profile [1] has no script, which leaves the editor disabled in the second half, so the focus
    // has to go to the tabs instead.
    WriteSettings("[0]\nScriptPath=b.bat\n[1]\n");
    Show();
    auto* cancel = form_->findChild<QPushButton*>("btnCancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
    Show();
    // QApplication::focusWidget() is null while none of the application's windows is active, so
    // the window is activated and waited for first.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The cast gives both sides of QCOMPARE the same type, as its template needs.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Editor()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" x"));
    QVERIFY(form_->isVisible());
    form_->close();

    section_ = QStringLiteral("1");
    Show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tabs()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form_->isVisible());
}

void ScriptsWindowTest::horizontalScrollBarOnlyForWideLines()
{
    WriteBytes(Program("b.bat"), "");
    WriteSettings("[0]\nScriptPath=b.bat\n");
    Show();
    QVERIFY(!Editor()->horizontalScrollBar()->isVisible());
    Editor()->setText(QString(400, QLatin1Char('x')));
    // The bar need not appear within setText itself, so the check is repeated while events are
    // processed.
    QTRY_VERIFY(Editor()->horizontalScrollBar()->isVisible());
}

// Made at start-up, the window leaves its editor and icons until it is first shown; the editor
// then takes its place in the focus chain and is visible.
void ScriptsWindowTest::editorAndIconsAreMadeForTheFirstShowing()
{
    WriteBytes(Program("b.bat"), "echo");
    WriteSettings("[0]\nScriptPath=b.bat\n");
    auto* newButton = form_->findChild<QToolButton*>("bicNew");
    // The other widgets, such as the button just found, exist from construction; the editor does
    // not.
    QVERIFY(Editor() == nullptr);
    QVERIFY(newButton->icon().isNull());
    Show();
    QVERIFY(Editor() != nullptr && Editor()->isVisible());
    QCOMPARE(Editor()->text(), QStringLiteral("echo"));
    for (const char* name : {"bicNew", "bicOpen", "bicClear"})
        QVERIFY2(!form_->findChild<QToolButton*>(name)->icon().isNull(), name);
    // The expected tab order. The editor is made after its neighbours, so it has to be put between
    // the tabs and the pause explicitly, or it would come last.
    const QStringList focusable{"tabBeforeAfter", "SynScript", "txtSecToWait", "btnSave",
                                "btnCancel"};
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it is back at the window. Widgets not in
    // the list, such as inner parts of the editor, are passed over.
    for (QWidget* widget = form_->nextInFocusChain(); widget != form_.get();
         widget = widget->nextInFocusChain()) {
        if (focusable.contains(widget->objectName()))
            chain.append(widget->objectName());
    }
    QCOMPARE(chain, focusable);
}

void ScriptsWindowTest::bothTabsShowWholeWithoutScrollArrows()
{
    Show();
    auto* tabs = form_->findChild<QTabBar*>("tabBeforeAfter");
    QVERIFY(tabs->geometry().right() < form_->width());
    QVERIFY(tabs->tabRect(1).right() < tabs->width());
    // QTabBar keeps its scroll arrows as tool button children even when they are not needed, so
    // their visibility is checked, not their existence.
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());
}

void ScriptsWindowTest::openReplacesTypedText()
{
    WriteBytes(Program("b.bat"), "old");
    WriteBytes(Program("c.bat"), "other\r\nfile");
    WriteSettings("[0]\nScriptPath=b.bat\n");
    Show();
    Editor()->setFocus();
    QTest::keyClicks(Editor(), QStringLiteral("typed "));
    QVERIFY(Editor()->text().contains(QStringLiteral("typed")));
    choice_ = Program("c.bat");
    form_->bicOpenClick();
    QCOMPARE(Editor()->text(), QStringLiteral("other\r\nfile"));
    // Undo must not reach back past the opening, or it would put b.bat's text into c.bat.
    QVERIFY(!Editor()->isUndoAvailable());
    form_->btnSaveClick();
    // Opening another file drops what was typed into the previous one; it is not saved on the way.
    QCOMPARE(ReadBytes(Program("b.bat")), QByteArray("old"));
    QCOMPARE(Stored("ScriptPath"), QStringLiteral("c.bat"));
}

void ScriptsWindowTest::dialogsStartInTheScriptsFolder()
{
    WriteBytes(Program("sub/b.bat"), "x");
    WriteBytes(elsewhere_->filePath("a.bat"), "y");
    WriteSettings(QStringLiteral("[0]\nScriptPath=sub/b.bat\nScriptPath2=%1\n")
                      .arg(elsewhere_->filePath("a.bat"))
                      .toUtf8());
    // choice_ stays empty throughout, so each dialog below is cancelled and only its start folder
    // is recorded.
    Show();
    form_->bicOpenClick();
    Tabs()->setCurrentIndex(1);
    form_->bicNewClick();
    form_->bicClearClick();
    form_->bicOpenClick();
    // The relative path gives its folder under the program folder, the absolute one its own
    // folder, and the tab just cleared falls back to the program folder with a closing slash.
    QCOMPARE(startFolders_, (QStringList{Program("sub"), elsewhere_->path(), dir_->path() + "/"}));
    // Cancelling a dialog changes nothing.
    Tabs()->setCurrentIndex(0);
    QCOMPARE(PathLabel(), QStringLiteral("sub/b.bat"));
}

void ScriptsWindowTest::startFolderOfAStoredPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("startFolder"); // "" for the program folder
    // Cutting "/b.bat" at its last slash leaves nothing, so the root folder needs care: the answer
    // must be "/", not the program folder.
    QTest::newRow("file in the root folder") << "/b.bat"
                                             << "/";
    QTest::newRow("folder that does not exist") << "/no/such/folder/b.bat"
                                                << "";
    QTest::newRow("relative without folder") << "b.bat"
                                             << "";
}

void ScriptsWindowTest::startFolderOfAStoredPath()
{
    QFETCH(QString, path);
    QFETCH(QString, startFolder);
    WriteSettings(QStringLiteral("[0]\nScriptPath=%1\n").arg(path).toUtf8());
    Show();
    form_->bicOpenClick();
    QCOMPARE(startFolders_, QStringList{startFolder.isEmpty() ? dir_->path() + "/" : startFolder});
}

void ScriptsWindowTest::missingFileKeepsItsPathAndIsNotCreated()
{
    WriteSettings("[0]\nScriptPath2=gone.js\n");
    // A missing script raises no error on showing; the tab has its path and an empty text.
    Show();
    Tabs()->setCurrentIndex(1);
    QCOMPARE(PathLabel(), QStringLiteral("gone.js"));
    QCOMPARE(Editor()->text(), QString());
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptPath2"), QStringLiteral("gone.js"));
    // OK keeps the path but must not leave an empty file behind for a script that was never there.
    QVERIFY(!QFile::exists(Program("gone.js")));
}

void ScriptsWindowTest::unreadableScriptIsReportedAndTheOtherLoaded()
{
    // A folder where the before script should be cannot be read as one.
    QVERIFY(QDir().mkpath(Program("folder.bat")));
    WriteBytes(Program("a.bat"), "after");
    WriteSettings("[0]\nScriptPath=folder.bat\nScriptPath2=a.bat\n");
    try {
        // Called directly, so that the exception reaches the catch below without passing through
        // Qt's event delivery.
        form_->FormShow();
        QFAIL("a folder was read as a script");
    } catch (const ScriptFileError& error) {
        QVERIFY(QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Cannot open file \"%1\". ")
                                    .arg(QDir::toNativeSeparators(Program("folder.bat")))));
    }
    QCOMPARE(PathLabel(), QStringLiteral("folder.bat"));
    QCOMPARE(Editor()->text(), QString());
    Tabs()->setCurrentIndex(1);
    // The error about the first script must not stop the second from loading, or its tab would be
    // empty although its file is fine.
    QCOMPARE(Editor()->text(), QStringLiteral("after"));
    // OK succeeds and leaves the folder alone: a script that could not be read is not written
    // back.
    form_->btnSaveClick();
    QCOMPARE(Stored("ScriptPath"), QStringLiteral("folder.bat"));
    QVERIFY(QFileInfo(Program("folder.bat")).isDir());
}

void ScriptsWindowTest::fileWithAZeroByteIsOnlyShownAndKept()
{
    // A program chosen as the script: the editor cannot carry its zero bytes.
    const QByteArray program("\x7F"
                             "ELF\0\x01\r\nrest\n",
                             13);
    WriteBytes(Program("run"), program);
    WriteSettings("[0]\nScriptPath=run\n");
    Show();
    QCOMPARE(Editor()->lines(), 2);
    // The zero byte is shown as U+2400, the visible symbol for NUL. Saving this text would write
    // that symbol in its place, which is why the editor is read-only.
    QVERIFY(Editor()->text().contains(QStringLiteral("ELF\u2400\u0001")));
    QVERIFY(Editor()->isReadOnly());
    Pause()->setText(QStringLiteral("7"));
    form_->btnSaveClick();
    // All 13 bytes are still there, including the final LF that an ordinary rewrite would drop,
    // while the pause was stored as usual.
    QCOMPARE(ReadBytes(Program("run")), program);
    QCOMPARE(Stored("ScriptDelayBefore"), QStringLiteral("7"));
    // Another file on the same tab is edited as usual.
    WriteBytes(Program("b.bat"), "echo");
    choice_ = Program("b.bat");
    Show();
    form_->bicOpenClick();
    QVERIFY(!Editor()->isReadOnly());
}

void ScriptsWindowTest::okWritesTheProfileOpenedFor()
{
    WriteSettings("[0]\nScriptDelayAfter=1\n[2]\nScriptDelayAfter=2\n");
    section_ = QStringLiteral("2");
    Show();
    Tabs()->setCurrentIndex(1);
    QCOMPARE(Pause()->text(), QStringLiteral("2"));
    // The current profile changes while the window is open. OK must still write to "2", the
    // section read at showing, and pass that name in its signal; section "0" keeps its 1.
    section_ = QStringLiteral("0");
    Pause()->setText(QStringLiteral("9"));
    QSignalSpy stored(form_.get(), &ScriptsWindow::profileStored);
    form_->btnSaveClick();
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.at(0).at(0).toString(), QStringLiteral("2"));
    QCOMPARE(IniFile(settings_).readString("2", "ScriptDelayAfter", {}), QStringLiteral("9"));
    QCOMPARE(Stored("ScriptDelayAfter"), QStringLiteral("1"));
}

void ScriptsWindowTest::unwritableSettingsWriteNoScript()
{
    WriteBytes(Program("b.bat"), "old");
    WriteSettings("[0]\nScriptPath=b.bat\n");
    Show();
    Editor()->setText(QStringLiteral("new"));
    QSignalSpy stored(form_.get(), &ScriptsWindow::profileStored);
    // A folder in place of the file: it cannot be read, so it is never replaced.
    const QString folder = Program(QStringLiteral("settings.ini.d"));
    QVERIFY(QDir().mkpath(folder));
    // The variable is changed after showing, so loading worked and only the save meets the folder.
    // Nothing needs restoring, as init() sets it again.
    qputenv("QUILLON_SETTINGS", folder.toUtf8());
    QVERIFY_THROWS_EXCEPTION(quillon::IniWriteError, form_->btnSaveClick());
    // The settings are written before the scripts, so their failure leaves the old script in place
    // and both still match.
    QCOMPARE(ReadBytes(Program("b.bat")), QByteArray("old"));
    QVERIFY(form_->isVisible());
    QCOMPARE(stored.count(), 0);
}

void ScriptsWindowTest::fileErrorsNameTheFile()
{
    const QString missing = Program(QStringLiteral("gone/x.bat"));
    try {
        // Called without a window: the target folder is missing, so the file cannot be created,
        // and the message must say "create" where reading says "open".
        quillon::WriteScriptFile(missing,
                                 {{QStringLiteral("echo")}, quillon::ScriptEncoding::Utf16});
        QFAIL("a file in a missing folder was written");
    } catch (const ScriptFileError& error) {
        QVERIFY(QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("Cannot create file \"%1\". ")
                                    .arg(QDir::toNativeSeparators(missing))));
    }
    // Reading a missing file directly does throw, unlike showing a profile whose script is gone.
    QVERIFY_THROWS_EXCEPTION(ScriptFileError, quillon::ReadScriptFile(missing));
}

QTEST_MAIN(ScriptsWindowTest)
#include "ScriptsWindowTest.moc"
