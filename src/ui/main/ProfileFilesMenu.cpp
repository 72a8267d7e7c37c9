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

constexpr int kExportText = 1280;
constexpr int kImportText = 1281;
constexpr int kExportTitle = 1282;
constexpr int kImportTitle = 1283;
constexpr int kFileFilter = 1284;
constexpr int kExportFailed = 1285;
constexpr int kImportFailed = 1286;
constexpr int kChooseAdapter = 1287;
constexpr int kProvidedMark = 1288;
constexpr int kProvidedMenu = 1289;
constexpr int kNoneProvided = 1290;
constexpr int kNoAdapter = 1291;

QString ProvidedItemText(const ProvidedProfile& profile)
{
    if (const auto* file = std::get_if<ProfileFile>(&profile.contents))
        return QStringLiteral("%1 (%2)").arg(file->profile.name, LangText(kProvidedMark));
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
        const int number = kUserProfileCount + static_cast<int>(i);
        item->setData(number);
        item->setEnabled(std::holds_alternative<ProfileFile>(provided.at(i).contents));
        QObject::connect(item, &QAction::triggered, &menu,
                         [activate, number] { activate(number); });
    }
}

} // namespace

ProfileFilesMenu::ProfileFilesMenu(QMenu& tabMenu, QWidget& window, Platform& platform, Hooks hooks)
    : QObject(&tabMenu),
      tabMenu_(tabMenu),
      window_(window),
      platform_(platform),
      hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("ProfileFilesMenu"));
    tabMenu_.addSeparator();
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
    export_->setText(LangText(kExportText));
    import_->setText(LangText(kImportText));
    provided_->setTitle(LangText(kProvidedMenu));
    provided_->clear();
    AddItems(*provided_, ReadProvidedProfiles(), hooks_.activate);
    if (provided_->isEmpty())
        provided_->addAction(LangText(kNoneProvided))->setEnabled(false);
}

void ProfileFilesMenu::Export()
{
    const QString file = QFileDialog::getSaveFileName(&window_, LangText(kExportTitle), QString(),
                                                      LangText(kFileFilter));
    if (!file.isEmpty())
        ExportTo(file);
}

void ProfileFilesMenu::Import()
{
    const QString file = QFileDialog::getOpenFileName(&window_, LangText(kImportTitle), QString(),
                                                      LangText(kFileFilter));
    if (!file.isEmpty())
        ImportFrom(file);
}

void ProfileFilesMenu::ExportTo(const QString& file)
{
    Reported(&window_, [&] {
        hooks_.saveShown();
        const QString failure = ExportProfile(
            SettingsPath(), QString::number(hooks_.shownProfile()), file, platform_.adapters());
        if (!failure.isEmpty())
            QMessageBox::warning(&window_, LangText(kExportTitle),
                                 LangText(kExportFailed) + QStringLiteral("\n") + failure);
    });
}

void ProfileFilesMenu::ImportFrom(const QString& file)
{
    Reported(&window_, [&] {
        hooks_.saveShown();
        AdapterConfigService& service = platform_.adapters();
        const auto ask = [&](const QList<AdapterSnapshot>& adapters) -> std::optional<qsizetype> {
            QStringList items;
            for (const AdapterSnapshot& adapter : adapters)
                items.append(AdapterListItem(service.ConnectionName(adapter[SnapSettingID]),
                                             adapter[SnapCaption]));
            bool chosen = false;
            const QString item =
                QInputDialog::getItem(&window_, LangText(kImportTitle), LangText(kChooseAdapter),
                                      items, 0, false, &chosen);
            if (!chosen)
                return std::nullopt;
            return items.indexOf(item);
        };
        const ImportOutcome outcome =
            ImportProfile(SettingsPath(), file, hooks_.shownProfile(), service, ask);
        if (!outcome.refusal.isEmpty()) {
            QMessageBox::warning(&window_, LangText(kImportTitle),
                                 LangText(kImportFailed) + QStringLiteral("\n") + outcome.refusal);
            return;
        }
        hooks_.reloadShown();
        if (outcome.adapterName.isEmpty())
            QMessageBox::information(&window_, LangText(kImportTitle),
                                     LangText(kNoAdapter) + QStringLiteral("\n")
                                         + outcome.adapterProblem);
    });
}

void AddProvidedProfileItems(QMenu& menu, const std::function<void(int)>& activate)
{
    const QList<ProvidedProfile> provided = ReadProvidedProfiles();
    if (provided.isEmpty())
        return;
    menu.addSeparator();
    AddItems(menu, provided, activate);
}

} // namespace quillon
