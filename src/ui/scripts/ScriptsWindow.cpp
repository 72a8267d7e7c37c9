#include "ui/scripts/ScriptsWindow.h"

#include "engine/Scripts.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsPath.h"
#include "ui/dialogs/CentreWindow.h"
#include "ui/dialogs/StandardIconOnShow.h"
#include "ui/widgets/CaptionRoom.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace quillon {

namespace {

constexpr int kTabWidth = 268;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 17;
constexpr int kButtonsTop = 424;
constexpr int kButtonsCentre = 266;
constexpr int kButtonGap = 4;
constexpr int kMinimumGutterDigits = 2;
const QColor kCaretLine(255, 255, 217);

// Both tabs have one fixed width, whatever their captions.
class ScriptTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        return {kTabWidth, QTabBar::tabSizeHint(index).height()};
    }
};

template<typename Widget> Widget* Named(const char* name, QWidget* parent, const QRect& geometry)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QToolButton* ImageButton(const char* name, QStyle::StandardPixmap image, QWidget* parent,
                         const QRect& geometry)
{
    auto* button = Named<QToolButton>(name, parent, geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    SetStandardIconOnFirstShow(*button, image);
    return button;
}

QString Resolved(const QString& path)
{
    return IsRelativePath(path) ? ProgramFolderPath(path) : path;
}

// A file in the program folder or below is kept relative to it, so the profile moves with the
// folder; any other file keeps its full path.
QString StoredPath(const QString& file)
{
    const QString programFolder = SettingsFolder();
    const QString fileFolder = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    if (fileFolder.startsWith(programFolder))
        return file.mid(programFolder.size());
    return file;
}

int ReadPause(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ScriptPauseError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace

ScriptsWindow::ScriptsWindow(SectionSource currentSection, ScriptFileDialogs dialogs,
                             QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      currentSection_(std::move(currentSection)),
      dialogs_(std::move(dialogs))
{
    setObjectName(QStringLiteral("ScriptsForm"));
    BuildWindow();
    ConnectHandlers();
}

void ScriptsWindow::SetCentreOver(QWidget* window)
{
    centreOver_ = window;
}

void ScriptsWindow::BuildWindow()
{
    setFixedSize(540, 475);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Two fixed-width tabs side by side, so the bar needs no scroll arrows.
    tabBeforeAfter = Named<ScriptTabBar>("tabBeforeAfter", this, {2, 4, 2 * kTabWidth, 24});
    tabBeforeAfter->addTab(QString());
    tabBeforeAfter->addTab(QString());
    tabBeforeAfter->setExpanding(false);
    tabBeforeAfter->setDrawBase(false);
    auto* page = Named<QFrame>("pageBeforeAfter", this, {2, 27, 2 * kTabWidth, 444});
    page->setFrameShape(QFrame::StyledPanel);
    bicNew = ImageButton("bicNew", QStyle::SP_FileIcon, page, {10, 6, 22, 22});
    bicOpen = ImageButton("bicOpen", QStyle::SP_DirOpenIcon, page, {34, 6, 22, 22});
    bicClear = ImageButton("bicClear", QStyle::SP_DialogCancelButton, page, {58, 6, 22, 22});
    lblScriptPath = Named<QLabel>("lblScriptPath", page, {82, 6, 444, 22});
    lblScriptPath->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editorPage_ = page;
    txtSecToWait = Named<QLineEdit>("txtSecToWait", page, {10, 406, 23, 20});
    txtSecToWait->setMaxLength(3);
    lblSecToWait = Named<QLabel>("lblSecToWait", page, {38, 406, 480, 18});
    btnSave = Named<QPushButton>("btnSave", page, {});
    btnCancel = Named<QPushButton>("btnCancel", page, {});
    // A click must not leave the focus on OK or Cancel: the window remembers its focus between
    // showings, and the first space typed into the editor (or where the user thinks it is)
    // would press the button and close the window with the text unsaved.
    btnSave->setFocusPolicy(Qt::TabFocus);
    btnCancel->setFocusPolicy(Qt::TabFocus);
}

QsciScintilla& ScriptsWindow::Editor()
{
    if (SynScript == nullptr)
        BuildEditor();
    return *SynScript;
}

// The editor and its lexers are made for the first showing, not at start-up with the window.
void ScriptsWindow::BuildEditor()
{
    SynScript = Named<QsciScintilla>("SynScript", editorPage_, {10, 32, 510, 368});
    // Made last, but its place in the focus chain is before the pause, OK and Cancel.
    setTabOrder(SynScript, txtSecToWait);
    setTabOrder(txtSecToWait, btnSave);
    setTabOrder(btnSave, btnCancel);
    const QFont editorFont(QStringLiteral("Courier New"), 10);
    SynScript->setFont(editorFont);
    SynScript->setUtf8(true);
    SynScript->setEolMode(QsciScintilla::EolWindows);
    SynScript->setCaretLineVisible(true);
    SynScript->setCaretLineBackgroundColor(kCaretLine);
    SynScript->setAutoIndent(true);
    SynScript->setIndentationsUseTabs(false);
    SynScript->setTabIndents(true);
    SynScript->setBackspaceUnindents(true);
    SynScript->setMarginType(0, QsciScintilla::NumberMargin);
    // The horizontal scroll bar only once a line is wider than the editor, not on an empty text.
    SynScript->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
    SynScript->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, true);
    for (ScriptHighlighter highlighter : {ScriptHighlighter::Batch, ScriptHighlighter::VBScript,
                                          ScriptHighlighter::JScript, ScriptHighlighter::Shell})
        lexers_[static_cast<int>(highlighter)] = MakeScriptLexer(highlighter, editorFont, this);
#ifdef Q_OS_WIN
    UseHighlighter(ScriptHighlighter::Batch);
#else
    UseHighlighter(ScriptHighlighter::Shell);
#endif
    lblNoScript_ = new QLabel(SynScript);
    lblNoScript_->setObjectName(QStringLiteral("lblNoScript"));
    lblNoScript_->setGeometry(SynScript->rect().adjusted(60, 0, -20, 0));
    lblNoScript_->setAlignment(Qt::AlignCenter);
    lblNoScript_->setWordWrap(true);
    connect(SynScript, &QsciScintilla::linesChanged, this, &ScriptsWindow::FitGutter);
    SynScript->show(); // the window may be showing already
}

void ScriptsWindow::UseHighlighter(ScriptHighlighter highlighter)
{
    QsciLexer* lexer = lexers_[static_cast<int>(highlighter)];
    QsciScintilla& editor = Editor();
    if (editor.lexer() == lexer)
        return;
    editor.setLexer(lexer);
    // A new lexer restyles every style, the line numbers' one too.
    editor.setCaretLineBackgroundColor(kCaretLine);
    FitGutter();
}

void ScriptsWindow::FitGutter()
{
    QsciScintilla& editor = Editor();
    editor.setMarginsFont(QFont(QStringLiteral("Courier New"), 8));
    const int digits = std::max<int>(kMinimumGutterDigits,
                                     static_cast<int>(QString::number(editor.lines()).size()));
    editor.setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
}

void ScriptsWindow::ConnectHandlers()
{
    connect(tabBeforeAfter, &QTabBar::currentChanged, this, &ScriptsWindow::tabChanged);
    connect(bicNew, &QToolButton::clicked, this, &ScriptsWindow::bicNewClick);
    connect(bicOpen, &QToolButton::clicked, this, &ScriptsWindow::bicOpenClick);
    connect(bicClear, &QToolButton::clicked, this, &ScriptsWindow::bicClearClick);
    connect(btnSave, &QPushButton::clicked, this, &ScriptsWindow::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &ScriptsWindow::btnCancelClick);
}

void ScriptsWindow::ApplyTexts()
{
    setWindowTitle(LangText(Text::Scripts));
    tabBeforeAfter->setTabText(0, LangText(Text::Before));
    tabBeforeAfter->setTabText(1, LangText(Text::After));
    bicNew->setToolTip(LangText(Text::NewScriptFile));
    bicOpen->setToolTip(LangText(Text::OpenScriptFile));
    bicClear->setToolTip(LangText(Text::RemoveScript));
    lblSecToWait->setToolTip(LangText(Text::PauseHint));
    txtSecToWait->setToolTip(LangText(Text::PauseHint));
    btnCancel->setText(LangText(Text::Cancel));
    btnSave->setText(LangText(Text::Ok));
    // The two buttons keep their designed size unless a caption needs more, and stay centred
    // side by side.
    const int width = std::max({kButtonWidth, CaptionWidth(*btnSave), CaptionWidth(*btnCancel)});
    btnSave->setGeometry(kButtonsCentre - kButtonGap / 2 - width, kButtonsTop, width,
                         kButtonHeight);
    btnCancel->setGeometry(kButtonsCentre + kButtonGap / 2, kButtonsTop, width, kButtonHeight);
}

void ScriptsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CentreWindow(*this, centreOver_);
    // Restoring a minimised window is no new showing: what is being edited stays.
    if (!event->spontaneous())
        FormShow();
}

void ScriptsWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void ScriptsWindow::FormShow()
{
    section_ = currentSection_();
    scripts_ = {};
    ApplyTexts();
    QString readError;
    try {
        LoadScript();
    } catch (const ScriptFileError& error) {
        readError = QString::fromStdString(error.what());
    }
    shownTab_ = tabBeforeAfter->currentIndex();
    tabBeforeAfterChange();
    // Typing goes into the editor, or, while it is disabled, to the tabs, never to a button.
    if (Editor().isEnabled())
        Editor().setFocus();
    else
        tabBeforeAfter->setFocus();
    // Shown once the window stands, with whatever could be read.
    if (!readError.isEmpty())
        throw ScriptFileError(readError.toStdString());
}

void ScriptsWindow::LoadScript()
{
    const IniFile ini(SettingsPath());
    Script& before = scripts_[0];
    Script& after = scripts_[1];
    const ProfileScripts stored = ReadProfileScripts(ini, section_);
    before.path = stored.before.path;
    before.delay = stored.before.pauseSeconds;
    after.path = stored.after.path;
    after.delay = stored.after.pauseSeconds;
    QString firstError;
    for (Script& script : scripts_) {
        if (script.path.isEmpty() || !QFileInfo::exists(Resolved(script.path)))
            continue;
        try {
            ReadInto(script);
        } catch (const ScriptFileError& error) {
            if (firstError.isEmpty())
                firstError = QString::fromStdString(error.what());
        }
    }
    if (!firstError.isEmpty())
        throw ScriptFileError(firstError.toStdString());
}

void ScriptsWindow::ReadInto(Script& script)
{
    script.text.clear();
    script.encoding = ScriptEncoding::EightBit;
    script.keptAsIs = true;
    const ScriptText read = ReadScriptFile(Resolved(script.path));
    script.text = read.lines;
    script.encoding = read.encoding;
    script.lineBreak = read.lineBreak;
    script.keptAsIs = std::any_of(read.lines.cbegin(), read.lines.cend(),
                                  [](const QString& line) { return line.contains(QChar(0)); });
}

void ScriptsWindow::tabChanged(int index)
{
    if (index == shownTab_)
        return;
    try {
        tabBeforeAfterChanging();
    } catch (const ScriptPauseError&) {
        // The tab stays, so the pause can be corrected where it was typed.
        const QSignalBlocker blocker(tabBeforeAfter);
        tabBeforeAfter->setCurrentIndex(shownTab_);
        throw;
    }
    shownTab_ = index;
    tabBeforeAfterChange();
}

void ScriptsWindow::tabBeforeAfterChanging()
{
    StoreCurrentTab();
}

void ScriptsWindow::StoreCurrentTab()
{
    Script& script = ShownScript();
    script.text = EditorLines();
    script.delay = ReadPause(txtSecToWait->text());
}

QStringList ScriptsWindow::EditorLines()
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return Editor().text().split(lineBreak);
}

void ScriptsWindow::tabBeforeAfterChange()
{
    shownTab_ = tabBeforeAfter->currentIndex();
    const Script& script = ShownScript();
    QsciScintilla& editor = Editor();
    editor.clear();
    CurrentPath = script.path;
    // The editor would end the text at a zero character; it shows as the sign for one.
    editor.setText(script.text.join(QStringLiteral("\r\n")).replace(QChar(0), QChar(0x2400)));
    // Undo must not bring back the text of the other tab or of the file shown before.
    editor.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    lblSecToWait->setText(
        LangText(shownTab_ == 1 ? Text::PauseBeforeScript : Text::PauseBeforeSettings));
    txtSecToWait->setText(QString::number(script.delay));
    lblScriptPath->setText(CurrentPath);
    editor.setEnabled(!CurrentPath.isEmpty());
    lblNoScript_->setText(LangText(Text::NoScriptYet));
    lblNoScript_->setVisible(CurrentPath.isEmpty());
    editor.setReadOnly(script.keptAsIs);
    if (const std::optional<ScriptHighlighter> highlighter = HighlighterForPath(CurrentPath))
        UseHighlighter(*highlighter);
}

QString ScriptsWindow::StartFolder() const
{
    const qsizetype slash = CurrentPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return SettingsFolder();
    // A relative folder is one below the program folder, never one below the working folder;
    // a file in the root folder keeps the slash as its folder.
    const QString folder = Resolved(CurrentPath.left(std::max<qsizetype>(slash, 1)));
    return QFileInfo(folder).isDir() ? folder : SettingsFolder();
}

void ScriptsWindow::bicNewClick()
{
    ChooseScript(dialogs_.chooseNew, true);
}

void ScriptsWindow::bicOpenClick()
{
    ChooseScript(dialogs_.chooseExisting, false);
}

void ScriptsWindow::ChooseScript(const ScriptFileDialogs::Chooser& choose, bool createEmpty)
{
    const QString file = choose(this, StartFolder());
    if (!file.isEmpty()) {
        // A file that cannot be created is reported by the read that follows.
        if (createEmpty)
            CreateNewScriptFile(file);
        Script& script = ShownScript();
        script.path = StoredPath(file);
        try {
            ReadInto(script);
        } catch (const ScriptFileError&) {
            tabBeforeAfterChange();
            throw;
        }
    }
    tabBeforeAfterChange();
}

void ScriptsWindow::bicClearClick()
{
    Script& script = ShownScript();
    script.path.clear();
    script.text.clear();
    script.encoding = ScriptEncoding::EightBit;
    script.lineBreak = PlatformLineBreak();
    script.keptAsIs = false;
    CurrentPath.clear();
    tabBeforeAfterChange();
}

void ScriptsWindow::btnSaveClick()
{
    StoreCurrentTab();
    {
        IniFile ini(SettingsPath());
        WriteProfileScripts(
            ini, section_,
            {{scripts_[0].path, scripts_[0].delay}, {scripts_[1].path, scripts_[1].delay}});
    }
    for (const Script& script : scripts_)
        WriteBack(script);
    emit profileStored(section_);
    close();
}

void ScriptsWindow::WriteBack(const Script& script) const
{
    if (script.path.isEmpty() || script.keptAsIs)
        return;
    const QString file = Resolved(script.path);
    // A script that was deleted meanwhile is not brought back.
    if (!QFileInfo(file).isFile())
        return;
    WriteScriptFile(file, {script.text, script.encoding, script.lineBreak});
}

void ScriptsWindow::btnCancelClick()
{
    close();
}

void ScriptsWindow::FormClose()
{
    for (Script& script : scripts_)
        script.text.clear();
}

} // namespace quillon
