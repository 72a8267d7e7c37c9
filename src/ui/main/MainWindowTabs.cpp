#include "ui/main/MainWindow.h"

#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsPath.h"
#include "ui/main/NetworkMenuEntries.h"
#include "ui/main/ProfileEditor.h"
#include "ui/widgets/ErrorReport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>

namespace quillon {

namespace {

constexpr int kNameLength = 255;

} // namespace

int MainWindow::CurrentProfile() const
{
    return editor_->Profile();
}

// Follows the editor's binding rather than the tab bar, so while a tab is being switched it still
// names the section the edits belong to.
QString MainWindow::CurrentSection() const
{
    return editor_->Section();
}

bool MainWindow::HasChanges() const
{
    return editor_->HasChanges();
}

void MainWindow::LoadEditor(const QString& section)
{
    editor_->Load(section);
}

void MainWindow::SaveEditor(const QString& section)
{
    editor_->Save(section);
}

// The tabs report the mouse and open their menu.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabsSet) {
        // The event is passed on after TabPressed, so the tab bar still reacts to the click; the
        // context menu event ends here because it has been answered.
        if (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            TabPressed(mouse->button(), event->type() == QEvent::MouseButtonDblClick,
                       mouse->position().toPoint());
        } else if (event->type() == QEvent::ContextMenu) {
            Tab_PopUp_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::TabPressed(Qt::MouseButton button, bool doubleClick, const QPoint& position)
{
    const int tab = tabsSet->tabAt(position);
    // tabAt gives -1 beside the tabs, which must not be selected. A left click on another tab is
    // left to the tab bar itself.
    if (tab >= 0 && tab != tabsSet->currentIndex() && button == Qt::RightButton) {
        tabsSet->setCurrentIndex(tab); // the menu that opens next is about this tab
    } else if (doubleClick) {
        RenameProfile();
    }
}

void MainWindow::SwitchToTab(int index)
{
    bool saved = false;
    Reported(this, [&] {
        if (editor_->HasChanges()) {
            SaveEditor(CurrentSection());
        }
        // Reached when there was nothing to save or the save succeeded; an exception skips it, and
        // the switch is undone below.
        saved = true;
    });
    if (!saved) {
        // The edits exist only in the fields: staying on their tab keeps them for the next save.
        const QSignalBlocker quiet(tabsSet);
        tabsSet->setCurrentIndex(editor_->Profile());
        return;
    }
    // Binding changes what CurrentSection returns, so it has to come after the save of the old
    // profile and before the load of the new one.
    editor_->Bind(index);
    Reported(this, [&] { LoadEditor(); });
    tabsSet->setFocus();
}

void MainWindow::SideWindowStored(const QString& section)
{
    if (section != CurrentSection())
        return;
    Reported(this, [&] { LoadEditor(); });
    tabsSet->setFocus();
}

void MainWindow::PrepareTabMenu()
{
    Reported(this, [&] {
        if (editor_->HasChanges()) {
            SaveEditor(CurrentSection());
        }
        const IniFile ini(SettingsPath());
        ShowinTray1->setChecked(ReadShowInTray(ini, CurrentSection()));
        networkEntries_->Prepare();
    });
    Profile1->setText(LangText(Text::Profile) + QStringLiteral(" #: ") + CurrentSection());
}

void MainWindow::RenameProfile()
{
    editor_->ChangesMade();
    const int profile = editor_->Profile();
    const QString caption = QLatin1Char('"') + tabsSet->tabText(profile) + QLatin1Char('"');
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RenameDialog"));
    dialog.setWindowTitle(LangText(Text::NewNameFor) + caption);
    dialog.setLabelText(LangText(Text::EnterNewNameFor) + caption);
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(LangText(Text::Cancel));
    if (auto* input = dialog.findChild<QLineEdit*>()) {
        input->setMaxLength(kNameLength);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.textValue().left(kNameLength);
    tabsSet->setTabText(profile, name);
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        WriteProfileName(ini, CurrentSection(), name);
    });
}

void MainWindow::ClearProfile()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        ini.eraseSection(CurrentSection());
        // The load follows with the emptied section in the fields; the mark makes the next tab
        // change save that state.
        editor_->ChangesMade();
        LoadEditor();
    });
}

void MainWindow::SaveAsFavorite()
{
    Reported(this, [&] { SaveEditor(kFavoriteSection); });
}

void MainWindow::LoadFavoriteIntoProfile()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        LoadFavorite(ini, CurrentSection());
        editor_->ChangesMade();
        // Shows the favourite's section while the editor stays bound to the current profile, so
        // CurrentSection still names the profile being filled.
        LoadEditor(kFavoriteSection);
    });
}

void MainWindow::ToggleShowInTray()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        // The new state is the opposite of the stored one, not of the menu's check mark, which
        // PrepareTabMenu sets from the file.
        WriteShowInTray(ini, CurrentSection(), !ReadShowInTray(ini, CurrentSection()));
    });
}

} // namespace quillon
