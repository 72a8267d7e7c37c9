/*
 * Carries one proxy setting into the dialog's widgets and back out. Show unpacks a stored value
 * into the fields, whether it comes from the caller, the desktop or the favourite, and proxy packs
 * the fields into the stored form again. The widgets themselves are the state, and EnableFields
 * greys them to match the chosen mode. accept runs the packed value through ReadProfileProxy, the
 * reader Show also uses, before the dialog may close.
 */
#include "ui/dialogs/ProxyWindow.h"

#include "engine/ProxyValues.h"
#include "lang/LangText.h"
#include "ui/widgets/NamedWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace quillon {

namespace {

// Index i means the same protocol here, in kServers and in servers_, so the three must keep one
// order. Index 0, HTTP, is also the row that serves all protocols when chkSameForAll_ is ticked.
constexpr std::array<const char*, 4> kProtocolNames{"HTTP", "HTTPS", "FTP", "SOCKS"};
constexpr std::array<ProxyServer ProxySettings::*, 4> kServers{
    &ProxySettings::http, &ProxySettings::https, &ProxySettings::ftp, &ProxySettings::socks};
constexpr int kMaxPort = 65535;

} // namespace

ProxyWindow::ProxyWindow(const ProfileProxy& proxy, ProxySources sources, QWidget* parent)
    : QDialog(parent), sources_(std::move(sources))
{
    setObjectName(QStringLiteral("frmProxy"));
    setWindowTitle(LangText(Text::Proxy));
    auto* grid = new QGridLayout(this);
    radNone_ = Named<QRadioButton>(QStringLiteral("radProxyNone"), this);
    radNone_->setText(LangText(Text::NoProxy));
    radManual_ = Named<QRadioButton>(QStringLiteral("radProxyManual"), this);
    radManual_->setText(LangText(Text::ManualProxy));
    grid->addWidget(radNone_, 0, 0, 1, 2);
    auto* get = Named<QToolButton>(QStringLiteral("btnGetProxy"), this);
    get->setText(QStringLiteral("\u21BB"));
    get->setToolTip(LangText(Text::GetCurrentSettings));
    auto* favourite = Named<QToolButton>(QStringLiteral("btnFavProxy"), this);
    favourite->setText(QStringLiteral("\u2605"));
    favourite->setToolTip(LangText(Text::LoadFavouriteHint));
    grid->addWidget(get, 0, 2);
    grid->addWidget(favourite, 0, 3);
    connect(get, &QToolButton::clicked, this, &ProxyWindow::TakeCurrent);
    // The source is asked anew at each click, not once at construction. Both functions in sources_
    // must be set, because calling an empty std::function throws.
    connect(favourite, &QToolButton::clicked, this, [this] { Show(sources_.favourite()); });
    grid->addWidget(radManual_, 1, 0, 1, 4);
    int row = 2;
    for (std::size_t i = 0; i < servers_.size(); ++i, ++row) {
        const QString protocol = QLatin1String(kProtocolNames[i]);
        grid->addWidget(new QLabel(protocol, this), row, 0);
        servers_[i].host = Named<QLineEdit>(QStringLiteral("txtProxy") + protocol, this);
        servers_[i].port = Named<QSpinBox>(QStringLiteral("spinProxy") + protocol, this);
        servers_[i].port->setRange(0, kMaxPort);
        grid->addWidget(servers_[i].host, row, 1);
        grid->addWidget(new QLabel(LangText(Text::Port), this), row, 2);
        grid->addWidget(servers_[i].port, row, 3);
    }
    chkSameForAll_ = Named<QCheckBox>(QStringLiteral("chkProxySameForAll"), this);
    chkSameForAll_->setText(LangText(Text::SameForAll));
    grid->addWidget(chkSameForAll_, row++, 1, 1, 3);
    grid->addWidget(new QLabel(LangText(Text::NoProxyFor), this), row, 0);
    txtDirectHosts_ = Named<QLineEdit>(QStringLiteral("txtProxyOverride"), this);
    grid->addWidget(txtDirectHosts_, row++, 1, 1, 3);
    radDiscover_ = Named<QRadioButton>(QStringLiteral("radProxyDiscover"), this);
    radDiscover_->setText(LangText(Text::AutoDetectProxy));
    grid->addWidget(radDiscover_, row++, 0, 1, 4);
    radScript_ = Named<QRadioButton>(QStringLiteral("radProxyScript"), this);
    radScript_->setText(LangText(Text::ProxyScript));
    grid->addWidget(radScript_, row++, 0, 1, 4);
    txtScript_ = Named<QLineEdit>(QStringLiteral("txtProxyAutoConfigURL"), this);
    grid->addWidget(txtScript_, row++, 1, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProxyWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProxyWindow::reject);
    grid->addWidget(buttons, row, 0, 1, 4);

    Show(proxy);
    // Connected after the first Show, so loading triggers no updates and the direct call below
    // sets the first state. Changing the radio button emits toggled twice, for the one going off
    // and the one coming on; EnableFields can run repeatedly because it works from the current
    // checks alone.
    for (QAbstractButton* choice :
         std::initializer_list<QAbstractButton*>{radNone_, radManual_, radDiscover_, radScript_,
                                                 chkSameForAll_})
        connect(choice, &QAbstractButton::toggled, this, &ProxyWindow::EnableFields);
    EnableFields();
}

void ProxyWindow::Show(const ProfileProxy& stored)
{
    const auto read = ReadProfileProxy(stored);
    // A stored value this dialog cannot show starts it from no proxy; Cancel keeps it stored.
    const ProxySettings proxy = std::holds_alternative<ProxySettings>(read)
        ? std::get<ProxySettings>(read)
        : ProxySettings{};
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        const ProxyServer& server = proxy.*kServers[i];
        servers_[i].host->setText(server.host);
        servers_[i].port->setValue(server.port);
    }
    chkSameForAll_->setChecked(proxy.sameForAll);
    txtDirectHosts_->setText(proxy.directHosts.join(QLatin1Char(';')));
    txtScript_->setText(proxy.autoConfigUrl);
    // Checking one radio button clears the others, as they share a parent and are auto-exclusive.
    // Automatic has two buttons, told apart by the address: radDiscover_ when it is empty,
    // otherwise radScript_.
    switch (proxy.mode) {
    case ProxyMode::None:
        radNone_->setChecked(true);
        break;
    case ProxyMode::Manual:
        radManual_->setChecked(true);
        break;
    case ProxyMode::Automatic:
        (proxy.autoConfigUrl.isEmpty() ? radDiscover_ : radScript_)->setChecked(true);
        break;
    }
}

void ProxyWindow::TakeCurrent()
{
    // Without a value the fields stay as they are; with one, Show overwrites them, unconfirmed
    // edits included.
    const std::optional<ProfileProxy> current = sources_.current();
    if (!current) {
        QMessageBox::warning(this, LangText(Text::Proxy), LangText(Text::NoDesktopProxyStore));
        return;
    }
    Show(*current);
}

void ProxyWindow::EnableFields()
{
    const bool manual = radManual_->isChecked();
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        // Manual with the box ticked enables row 0 and disables rows 1 to 3. Their text is kept,
        // so clearing the box brings the separate servers back as they were.
        const bool own = manual && (i == 0 || !chkSameForAll_->isChecked());
        servers_[i].host->setEnabled(own);
        servers_[i].port->setEnabled(own);
    }
    chkSameForAll_->setEnabled(manual);
    txtDirectHosts_->setEnabled(manual);
    txtScript_->setEnabled(radScript_->isChecked());
}

// Reads the widgets at the moment of the call, whether or not OK was pressed, so a caller has to
// check the dialog's result first.
ProfileProxy ProxyWindow::proxy() const
{
    ProxySettings proxy;
    proxy.mode = radManual_->isChecked() ? ProxyMode::Manual
        : radNone_->isChecked()          ? ProxyMode::None
                                         : ProxyMode::Automatic;
    proxy.sameForAll = chkSameForAll_->isChecked();
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        // With the box ticked, row 0 is copied to all four: host gate and port 3128 under HTTP are
        // stored for HTTPS, FTP and SOCKS too, whatever their rows hold.
        const ServerFields& fields = servers_[proxy.sameForAll ? 0 : i];
        proxy.*kServers[i] = {fields.host->text().trimmed(), fields.port->value()};
    }
    // "a;;b" gives two entries, and an empty field gives an empty list, not one empty host.
    proxy.directHosts =
        txtDirectHosts_->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Text left in the address field is dropped under any other choice. Kept in automatic mode, it
    // would make Show pick radScript_ where discovery was chosen.
    if (radScript_->isChecked())
        proxy.autoConfigUrl = txtScript_->text().trimmed();
    return StoredProfileProxy(proxy);
}

void ProxyWindow::accept()
{
    const ProfileProxy stored = proxy();
    const auto read = ReadProfileProxy(stored);
    if (const QString* problem = std::get_if<QString>(&read)) {
        QMessageBox::warning(this, LangText(Text::Proxy), *problem);
        return;
    }
    // A script chosen without its address would quietly become the network's discovery.
    if (radScript_->isChecked() && stored.autoConfigUrl.isEmpty()) {
        QMessageBox::warning(this, LangText(Text::Proxy), LangText(Text::ProxyAutoConfigNotUrl).arg(QString()));
        return;
    }
    QDialog::accept();
}

} // namespace quillon
