#include "ui/main/NetworkMenuEntries.h"

#include "engine/NetworkRecognition.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsPath.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

namespace quillon {

NetworkMenuEntries::NetworkMenuEntries(QMenu& menu, Platform& platform,
                                       std::function<QString()> currentSection, QWidget& window)
    : QObject(&menu),
      platform_(platform),
      currentSection_(std::move(currentSection)),
      window_(window)
{
    menu.addSeparator();
    BelongsToNetwork1 = menu.addAction(QString());
    BelongsToNetwork1->setObjectName(QStringLiteral("BelongsToNetwork1"));
    ForgetNetworks1 = menu.addAction(QString());
    ForgetNetworks1->setObjectName(QStringLiteral("ForgetNetworks1"));
    OnArrival1 = menu.addMenu(QString());
    OnArrival1->setObjectName(QStringLiteral("OnArrival1"));
    auto* choices = new QActionGroup(OnArrival1);
    const auto choice = [&](const char* name, ArrivalAction action) {
        QAction* entry = OnArrival1->addAction(QString());
        entry->setObjectName(QLatin1String(name));
        entry->setCheckable(true);
        choices->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, action] { SetArrivalAction(action); });
        return entry;
    };
    OnArrivalAsk1 = choice("OnArrivalAsk1", ArrivalAction::Ask);
    OnArrivalApply1 = choice("OnArrivalApply1", ArrivalAction::Apply);
    OnArrivalNothing1 = choice("OnArrivalNothing1", ArrivalAction::Nothing);
    connect(BelongsToNetwork1, &QAction::triggered, this, &NetworkMenuEntries::RememberNetworkHere);
    connect(ForgetNetworks1, &QAction::triggered, this, &NetworkMenuEntries::ForgetNetworks);
}

void NetworkMenuEntries::ApplyTexts()
{
    BelongsToNetwork1->setText(LangText(Text::BelongsToTheNetworkHere));
    BelongsToNetwork1->setToolTip(LangText(Text::BelongsToTheNetworkHereHint));
    ForgetNetworks1->setText(LangText(Text::ForgetItsNetworks));
    OnArrival1->setTitle(LangText(Text::OnArrivalAtItsNetwork));
    OnArrivalAsk1->setText(LangText(Text::OnArrivalAsk));
    OnArrivalApply1->setText(LangText(Text::OnArrivalApply));
    OnArrivalNothing1->setText(LangText(Text::OnArrivalNothing));
}

void NetworkMenuEntries::Prepare()
{
    const IniFile ini(SettingsPath());
    const QString section = currentSection_();
    ForgetNetworks1->setEnabled(!ReadProfileNetworks(ini, section).isEmpty());
    const ArrivalAction action = ReadArrivalAction(ini, section);
    OnArrivalAsk1->setChecked(action == ArrivalAction::Ask);
    OnArrivalApply1->setChecked(action == ArrivalAction::Apply);
    OnArrivalNothing1->setChecked(action == ArrivalAction::Nothing);
}

void NetworkMenuEntries::RememberNetworkHere()
{
    IniFile ini(SettingsPath());
    const QString section = currentSection_();
    // Reading may wait for the gateway's answer.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto network = NetworkRecognition(platform_).NetworkOfProfile(ini, section);
    QGuiApplication::restoreOverrideCursor();
    if (!network) {
        QMessageBox::information(&window_, ReadProfileName(ini, section), LangText(Text::NothingIdentifiesTheNetwork));
        return;
    }
    RememberProfileNetwork(ini, section, *network);
}

void NetworkMenuEntries::ForgetNetworks()
{
    IniFile ini(SettingsPath());
    ForgetProfileNetworks(ini, currentSection_());
}

void NetworkMenuEntries::SetArrivalAction(ArrivalAction action)
{
    IniFile ini(SettingsPath());
    WriteArrivalAction(ini, currentSection_(), action);
}

} // namespace quillon
