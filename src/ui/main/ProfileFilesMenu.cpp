/*
 * Adds export, import and a submenu of provided profiles to a tab menu, and lends the same
 * provided items to another menu through AddProvidedProfileItems. Texts and the submenu are
 * refreshed whenever the tab menu is about to show. Export and Import pick a file, then hand it to
 * ExportTo or ImportFrom, which first call the saveShown hook and then work on the settings path.
 * An import that is not refused ends in reloadShown, while a click on a provided item passes its
 * number to activate.
 */
#include "ui/main/ProfileFilesMenu.h"

#include "engine/AdapterDiscovery.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "settings/SettingsPath.h"
#include "transfer/ProfileTransfer.h"
#include "transfer/ProvidedProfiles.h"
#include "ui/widgets/ErrorReport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

namespace quillon {

namespace {

QString ProvidedItemText(const ProvidedProfile& profile)
{
    if (const auto* file = std::get_if<ProfileFile>(&profile.contents))
        return QStringLiteral("%1 (%2)").arg(file->profile.name, LangText(Text::ProvidedMark));
    const ProfileFileProblem& problem = std::get<ProfileFileProblem>(profile.contents);
    return QStringLiteral("%1: %2: %3")
        .arg(QFileInfo(profile.path).fileName())
        .arg(problem.line)
        .arg(problem.reason);
}

void AddItems(QMenu& menu, const QList<ProvidedProfile>& provided,
              const std::function<void(int)>& activate)
{
    for (qsizetype i = 0; i < provided.size(); ++i) {
        QAction* item = menu.addAction(ProvidedItemText(provided.at(i)));
        // Provided profiles are numbered on from kUserProfileCount by list position, so the third
        // gets kUserProfileCount + 2. A broken file keeps its place and uses up a number, though
        // its item is disabled.
        const int number = kUserProfileCount + static_cast<int>(i);
        item->setData(number);
        item->setEnabled(std::holds_alternative<ProfileFile>(provided.at(i).contents));
        // The lambda holds its own copy of activate, since the reference parameter is gone by the
        // time of a click.
        QObject::connect(item, &QAction::triggered, &menu,
                         [activate, number] { activate(number); });
    }
}

} // namespace

// The tab menu is the QObject parent and so deletes this object with itself; the window, platform
// and whatever the hooks capture must last as long.
ProfileFilesMenu::ProfileFilesMenu(QMenu& tabMenu, QWidget& window, Platform& platform, Hooks hooks)
    : QObject(&tabMenu),
      tabMenu_(tabMenu),
      window_(window),
      platform_(platform),
      hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("ProfileFilesMenu"));
    tabMenu_.addSeparator();
    // Created without text: Refill sets the captions before the menu shows, so they follow the
    // language in force at that moment.
    export_ = tabMenu_.addAction(QString());
    export_->setObjectName(QStringLiteral("ExportProfile1"));
    import_ = tabMenu_.addAction(QString());
    import_->setObjectName(QStringLiteral("ImportProfile1"));
    provided_ = tabMenu_.addMenu(QString());
    provided_->setObjectName(QStringLiteral("ProvidedProfiles1"));
    connect(export_, &QAction::triggered, this, &ProfileFilesMenu::Export);
    connect(import_, &QAction::triggered, this, &ProfileFilesMenu::Import);
    connect(&tabMenu_, &QMenu::aboutToShow, this, &ProfileFilesMenu::Refill);
}

void ProfileFilesMenu::Refill()
{
    export_->setText(LangText(Text::ExportMenu));
    import_->setText(LangText(Text::ImportMenu));
    provided_->setTitle(LangText(Text::ProvidedProfiles));
    // Emptied before it is read again, or each opening would append the whole list once more.
    provided_->clear();
    AddItems(*provided_, ReadProvidedProfiles(), hooks_.activate);
    // An empty submenu gets one disabled line instead.
    if (provided_->isEmpty())
        provided_->addAction(LangText(Text::NoneProvided))->setEnabled(false);
}

void ProfileFilesMenu::Export()
{
    const QString file = QFileDialog::getSaveFileName(&window_, LangText(Text::ExportProfile), QString(),
                                                      LangText(Text::ProfileFileFilter));
    // A cancelled dialog returns an empty name, and nothing is saved or written.
    if (!file.isEmpty())
        ExportTo(file);
}

void ProfileFilesMenu::Import()
{
    const QString file = QFileDialog::getOpenFileName(&window_, LangText(Text::ImportProfileIntoTab), QString(),
                                                      LangText(Text::ProfileFileFilter));
    if (!file.isEmpty())
        ImportFrom(file);
}

void ProfileFilesMenu::ExportTo(const QString& file)
{
    Reported(&window_, [&] {
        // The export is given the settings path and a profile number, not the editor's contents,
        // so unsaved edits must be stored first.
        hooks_.saveShown();
        const QString failure = ExportProfile(
            SettingsPath(), QString::number(hooks_.shownProfile()), file, platform_.adapters());
        if (!failure.isEmpty())
            QMessageBox::warning(&window_, LangText(Text::ExportProfile),
                                 LangText(Text::ProfileNotExported) + QStringLiteral("\n") + failure);
    });
}

void ProfileFilesMenu::ImportFrom(const QString& file)
{
    Reported(&window_, [&] {
        hooks_.saveShown();
        AdapterConfigService& service = platform_.adapters();
        // Lets the user pick the adapter: the answer is an index into adapters, or nullopt when
        // the dialog is cancelled.
        const auto ask = [&](const QList<DiscoveredAdapter>& adapters) -> std::optional<qsizetype> {
            // Filled in the order of adapters, so that a position here is also an index there.
            QStringList items;
            for (const DiscoveredAdapter& adapter : adapters)
                items.append(AdapterListItem(service.ConnectionName(adapter.entry.settingId),
                                             adapter.entry.caption));
            bool chosen = false;
            const QString item =
                QInputDialog::getItem(&window_, LangText(Text::ImportProfileIntoTab), LangText(Text::WhichAdapterForImport),
                                      items, 0, false, &chosen);
            if (!chosen)
                return std::nullopt;
            return items.indexOf(item);
        };
        const ImportOutcome outcome =
            ImportProfile(SettingsPath(), file, hooks_.shownProfile(), service, ask);
        // A refusal ends here without reloadShown, so the window keeps what it shows.
        if (!outcome.refusal.isEmpty()) {
            QMessageBox::warning(&window_, LangText(Text::ImportProfileIntoTab),
                                 LangText(Text::ProfileNotImported) + QStringLiteral("\n") + outcome.refusal);
            return;
        }
        // Reloaded before the message below, so the imported profile is already in view while the
        // box is open.
        hooks_.reloadShown();
        if (outcome.adapterName.isEmpty())
            QMessageBox::information(&window_, LangText(Text::ImportProfileIntoTab),
                                     LangText(Text::ImportedWithoutAdapter) + QStringLiteral("\n")
                                         + outcome.adapterProblem);
    });
}

void AddProvidedProfileItems(QMenu& menu, const std::function<void(int)>& activate)
{
    const QList<ProvidedProfile> provided = ReadProvidedProfiles();
    // Leaves before the separator, so a menu with no provided profiles gets no stray line.
    if (provided.isEmpty())
        return;
    menu.addSeparator();
    AddItems(menu, provided, activate);
}

} // namespace quillon
