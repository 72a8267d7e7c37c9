/*
 * Supplies the two file choosers of the scripts editor as function objects, with filters that
 * depend on the platform. Both choosers pass their filters to RunDialog, which shows a modal Qt
 * dialog and hands back one path or an empty string. Nothing is created or read here; the caller
 * acts on the returned path.
 */
#include "ui/scripts/ScriptFileDialogs.h"

#include "lang/LangText.h"

#include <QFileDialog>
#include <QStringList>

namespace quillon {

namespace {

// A filter shows its own display text; the patterns follow in the last parentheses, which the
// dialog reads and does not show.
QString NameFilter(const QString& display, const QString& patterns)
{
    // Qt separates the patterns of a filter by spaces, so "*.js;*.jse" becomes "*.js *.jse". The
    // replacement works in place and therefore on a copy.
    const QString spaced = QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    return display + QStringLiteral(" (") + spaced + QLatin1Char(')');
}

QString RunDialog(QWidget* owner, const QString& startFolder, QFileDialog::AcceptMode acceptMode,
                  const QStringList& filters, const QString& defaultSuffix)
{
    QFileDialog dialog(owner, QString(), startFolder);
    dialog.setAcceptMode(acceptMode);
    // Saving must accept a name that does not exist yet, while opening insists on a file that
    // does.
    dialog.setFileMode(acceptMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                             : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // The suffix is added only to a name typed without one: with "sh", backup becomes backup.sh
    // and backup.txt stays.
    if (acceptMode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Qt gives an absolute path with forward slashes on Windows too, which code that searches for
    // the last '/' relies on.
    return dialog.selectedFiles().constFirst();
}

} // namespace

#ifdef Q_OS_WIN
ScriptFileDialogs StandardScriptFileDialogs()
{
    ScriptFileDialogs dialogs;
    dialogs.chooseNew = [](QWidget* owner, const QString& startFolder) {
        return RunDialog(
            owner, startFolder, QFileDialog::AcceptSave,
            {NameFilter(QStringLiteral("DOS Batch (*.bat; *.cmd; *.com)"),
                        QStringLiteral("*.bat;*.cmd;*.com")),
             NameFilter(QStringLiteral("JScript (*.js; *.jse)"), QStringLiteral("*.js;*.jse")),
             NameFilter(QStringLiteral("VBScript (*.vb; *.vbe; *.vbs)"),
                        QStringLiteral("*.vbs;*.vb;*.vbe;*.wsf")),
             NameFilter(QStringLiteral("*.*"), QStringLiteral("*"))},
            QStringLiteral("txt"));
    };
    dialogs.chooseExisting = [](QWidget* owner, const QString& startFolder) {
        return RunDialog(
            owner, startFolder, QFileDialog::AcceptOpen,
            {NameFilter(QStringLiteral("Scripts"),
                        QStringLiteral("*.bat;*cmd;*.js;*.jse;*.vb;*.vbe;*.vbs;*.ws;*.wsf;*.wsc;"
                                       "*.com;*.sct")),
             NameFilter(QStringLiteral("All"), QStringLiteral("*"))},
            QString());
    };
    return dialogs;
}
#else
// Here a script is a program: shell scripts come first, and a new one is named ".sh".
ScriptFileDialogs StandardScriptFileDialogs()
{
    ScriptFileDialogs dialogs;
    // The captions are fetched each time a dialog opens, not once when the choosers are made. Both
    // choosers capture this lambda by value because they outlive the function.
    const auto filters = [] {
        return QStringList{
            NameFilter(LangText(Text::ShellScript) + QStringLiteral(" (*.sh)"),
                       QStringLiteral("*.sh")),
            NameFilter(LangText(Text::AllFiles) + QStringLiteral(" (*)"), QStringLiteral("*"))};
    };
    dialogs.chooseNew = [filters](QWidget* owner, const QString& startFolder) {
        return RunDialog(owner, startFolder, QFileDialog::AcceptSave, filters(),
                         QStringLiteral("sh"));
    };
    dialogs.chooseExisting = [filters](QWidget* owner, const QString& startFolder) {
        return RunDialog(owner, startFolder, QFileDialog::AcceptOpen, filters(), QString());
    };
    return dialogs;
}
#endif

} // namespace quillon
