/*
 * Builds, fills, reads back and lays out the controls for a profile's IPv6 settings. ShowProfile
 * fills them from a stored profile and ShowCurrent from an adapter's state, while TakeInto writes
 * them back into a profile. The radio buttons steer the rest: the address, gateway, metric and DNS
 * fields are enabled only for the manual method. The edited signal is meant for changes by the
 * user, so filling the controls from code should not raise it. Captions come from ApplyTexts, and
 * positions from Arrange.
 */
#include "ui/main/Ipv6GroupBox.h"

#include "lang/LangText.h"
#include "platform/AdapterState.h"
#include "settings/Profile.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/Ipv6AddressBox.h"
#include "ui/widgets/NamedWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace quillon {

namespace {

constexpr int kLeft = 6;
constexpr int kLineHeight = 17;
constexpr int kFieldHeight = 20;
constexpr int kMetricWidth = 60;
// Both the spin box's upper limit and the cap for metrics an adapter reports.
constexpr int kMaxMetric = 9999;
constexpr int kCaptionButtonWidth = 20;
constexpr int kCaptionButtonHeight = 16;

// The radio buttons' tops, then each label's and its field's.
constexpr int kRadioTop[3] = {16, 33, 50};
// Each block is a label with its field 17 pixels below: the address field runs from 87 to 107, and
// the gateway label starts at 108.
constexpr int kAddressLabelTop = 70;
constexpr int kGatewayLabelTop = 108;
constexpr int kDnsLabelTop = 146;

QToolButton* CaptionButton(const char* name, const QString& caption, QWidget* parent)
{
    // As the other groups' caption buttons: on the window colour over the frame.
    auto* button = Named<QToolButton>(QLatin1String(name), parent);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoFillBackground(true);
    return button;
}

QLabel* Label(const char* name, QWidget* parent)
{
    auto* label = Named<QLabel>(QLatin1String(name), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sets one entry and keeps the others, padding with empty strings if the list is too short and
// then dropping empty entries at the end. Emptying place 0 of a list of two leaves an empty first
// entry, so the second keeps its place; emptying place 0 of a list of one leaves an empty list.
void ReplaceFirst(QStringList& list, qsizetype place, const QString& value)
{
    while (list.size() <= place)
        list.append(QString());
    list[place] = value;
    while (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
}

} // namespace

Ipv6GroupBox::Ipv6GroupBox(QWidget* page)
    : QGroupBox(page),
      chkIPv6_(Named<QCheckBox>(QStringLiteral("chkIPv6"), page)),
      btnGetIPv6_(CaptionButton("btnGetIPv6", QStringLiteral("\u21BB"), this)),
      btnFavIPv6_(CaptionButton("btnFavIPv6", QStringLiteral("\u2605"), this)),
      radautoipv6_(Named<QRadioButton>(QStringLiteral("radautoipv6"), this)),
      radsetipv6_(Named<QRadioButton>(QStringLiteral("radsetipv6"), this)),
      radoffipv6_(Named<QRadioButton>(QStringLiteral("radoffipv6"), this)),
      lblIPv6Address_(Label("lblIPv6Address", this)),
      address_(new Ipv6AddressBox(QStringLiteral("txtIPv6Address"), Ipv6AddressBox::Prefix::Shown,
                                  this)),
      lblIPv6Gate_(Label("lblIPv6Gate", this)),
      gateway_(
          new Ipv6AddressBox(QStringLiteral("txtIPv6Gateway"), Ipv6AddressBox::Prefix::None, this)),
      lblIPv6Metric_(Label("lblIPv6Metric", this)),
      spinIPv6Metric_(Named<QSpinBox>(QStringLiteral("spinIPv6Metric"), this)),
      lblIPv6DNS_(Label("lblIPv6DNS", this)),
      dnsPreferred_(
          new Ipv6AddressBox(QStringLiteral("txtIPv6DNSP"), Ipv6AddressBox::Prefix::None, this)),
      dnsAlternate_(
          new Ipv6AddressBox(QStringLiteral("txtIPv6DNSA"), Ipv6AddressBox::Prefix::None, this))
{
    setObjectName(QStringLiteral("gbIPv6"));
    spinIPv6Metric_->setRange(0, kMaxMetric);
    // clicked comes only from the user, not from setChecked, so showing a profile does not count
    // as an edit.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{chkIPv6_, radautoipv6_, radsetipv6_, radoffipv6_})
        connect(button, &QAbstractButton::clicked, this, &Ipv6GroupBox::edited);
    // toggled also comes when code changes the choice, so the fields follow ShowProfile and
    // ShowCurrent as well as the user.
    for (QRadioButton* radio : {radautoipv6_, radsetipv6_, radoffipv6_})
        connect(radio, &QRadioButton::toggled, this, &Ipv6GroupBox::EnableFields);
    for (Ipv6AddressBox* box : {address_, gateway_, dnsPreferred_, dnsAlternate_})
        connect(box, &Ipv6AddressBox::edited, this, &Ipv6GroupBox::edited);
    // valueChanged is sent for setValue too; the focus test leaves out values set while the user
    // is elsewhere.
    connect(spinIPv6Metric_, &QSpinBox::valueChanged, this, [this] {
        if (spinIPv6Metric_->hasFocus())
            emit edited();
    });
    radautoipv6_->setChecked(true);
    EnableFields();
}

void Ipv6GroupBox::EnableFields()
{
    // Disabled fields keep their contents, and TakeInto still stores them, so switching to
    // automatic and back loses no addresses.
    const bool manual = radsetipv6_->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{address_, gateway_, spinIPv6Metric_,
                                                          dnsPreferred_, dnsAlternate_})
        field->setEnabled(manual);
}

void Ipv6GroupBox::ShowProfile(const Profile& profile)
{
    const Ipv6Settings& ipv6 = profile.ipv6;
    chkIPv6_->setChecked(profile.groups.ipv6);
    // A method this version does not know shows as automatic until the user chooses one.
    const Ipv6Method method = ipv6.method.value_or(Ipv6Method::Automatic);
    // Exactly one of the three conditions holds. Checking that button unchecks its siblings, and
    // Qt ignores setChecked(false) on the button that is currently checked, so the order of the
    // calls does not matter.
    radautoipv6_->setChecked(method == Ipv6Method::Automatic);
    radsetipv6_->setChecked(method == Ipv6Method::Manual);
    radoffipv6_->setChecked(method == Ipv6Method::Disabled);
    // value() returns an empty string past the end of a list, so missing entries empty their
    // fields.
    address_->setEntry(ipv6.addresses.value(0));
    gateway_->setEntry(ipv6.gateway);
    spinIPv6Metric_->setValue(ipv6.gatewayMetric);
    dnsPreferred_->setEntry(ipv6.dnsServers.value(0));
    dnsAlternate_->setEntry(ipv6.dnsServers.value(1));
}

void Ipv6GroupBox::ShowCurrent(const Ipv6State& state)
{
    radautoipv6_->setChecked(state.mode == Ipv6Mode::Automatic);
    radsetipv6_->setChecked(state.mode == Ipv6Mode::Manual);
    radoffipv6_->setChecked(state.mode == Ipv6Mode::Off);
    // The address field takes address and prefix as one text, the two joined by a slash, as in an
    // address followed by /64.
    address_->setEntry(state.addresses.empty() ? QString()
                                               : state.addresses.front().address + QLatin1Char('/')
                               + QString::number(state.addresses.front().prefixLength));
    gateway_->setEntry(state.gateways.empty() ? QString() : state.gateways.front().address);
    // The cap is applied while the metric is still unsigned: 4294967295 becomes 9999, whereas
    // casting it to int first would give a negative number. Without a gateway the metric is 0.
    spinIPv6Metric_->setValue(
        state.gateways.empty()
            ? 0
            : static_cast<int>(std::min<std::uint32_t>(state.gateways.front().metric, kMaxMetric)));
    dnsPreferred_->setEntry(state.dnsServers.value(0));
    dnsAlternate_->setEntry(state.dnsServers.value(1));
}

void Ipv6GroupBox::TakeInto(Profile& profile) const
{
    Ipv6Settings& ipv6 = profile.ipv6;
    profile.groups.ipv6 = chkIPv6_->isChecked();
    // Automatic is the fallback when neither of the other two buttons is checked.
    const Ipv6Method shown = radsetipv6_->isChecked() ? Ipv6Method::Manual
        : radoffipv6_->isChecked()                    ? Ipv6Method::Disabled
                                                      : Ipv6Method::Automatic;
    // An unknown stored method stays unless the user picked another.
    if (ipv6.method || shown != Ipv6Method::Automatic)
        ipv6.method = shown;
    // Only the entries that have a field are replaced, so the profile passed in must already hold
    // its stored lists, or the further entries would be lost.
    ReplaceFirst(ipv6.addresses, 0, address_->storedText());
    ipv6.gateway = gateway_->storedText();
    ipv6.gatewayMetric = spinIPv6Metric_->value();
    // The preferred server goes first. If it is empty and the alternate is not, the second call
    // pads the list again, so the alternate stays at place 1 and shows in the same field next
    // time.
    ReplaceFirst(ipv6.dnsServers, 0, dnsPreferred_->storedText());
    ReplaceFirst(ipv6.dnsServers, 1, dnsAlternate_->storedText());
}

void Ipv6GroupBox::ApplyTexts(const QString& checkBoxRoom)
{
    // The leading room in the title keeps the caption clear of the check box that lies on the same
    // line.
    setTitle(checkBoxRoom + LangText(Text::Ipv6));
    chkIPv6_->setToolTip(QStringLiteral("IPv6 ") + LangText(Text::ChangedOnlyIfChecked));
    radautoipv6_->setText(LangText(Text::Ipv6Automatic));
    radautoipv6_->setToolTip(LangText(Text::Ipv6AutomaticHint));
    radsetipv6_->setText(LangText(Text::Ipv6UseTheFollowing));
    radoffipv6_->setText(LangText(Text::Ipv6Disable));
    lblIPv6Address_->setText(LangText(Text::AddressPrefix));
    lblIPv6Gate_->setText(LangText(Text::DefaultGateway));
    lblIPv6Metric_->setText(LangText(Text::Metric));
    spinIPv6Metric_->setToolTip(LangText(Text::Ipv6MetricHint));
    lblIPv6DNS_->setText(LangText(Text::DnsServer));
    btnGetIPv6_->setToolTip(LangText(Text::GetCurrentSettings));
    btnFavIPv6_->setToolTip(LangText(Text::LoadFavouriteHint));
}

// Measures the captions as they are now, so it has to be asked again after ApplyTexts changes
// them.
int Ipv6GroupBox::WidestRadioCaption() const
{
    int widest = 0;
    for (const QRadioButton* radio : {radautoipv6_, radsetipv6_, radoffipv6_})
        widest = std::max(widest, CaptionWidth(*radio));
    return widest;
}

// At a width of 200 the fields are 188 wide, and the two caption buttons start at 154 and 174,
// ending 6 short of the edge. The check box is not placed here because it is a child of the page,
// not of the group.
void Ipv6GroupBox::Arrange(int width)
{
    const int fieldWidth = width - 2 * kLeft;
    const int radioWidth = width - kLeft - 4;
    btnGetIPv6_->setGeometry(width - 2 * kCaptionButtonWidth - 6, 0, kCaptionButtonWidth,
                             kCaptionButtonHeight);
    btnFavIPv6_->setGeometry(width - kCaptionButtonWidth - 6, 0, kCaptionButtonWidth,
                             kCaptionButtonHeight);
    int line = 0;
    for (QRadioButton* radio : {radautoipv6_, radsetipv6_, radoffipv6_})
        radio->setGeometry(kLeft, kRadioTop[line++], radioWidth, kLineHeight);
    lblIPv6Address_->setGeometry(kLeft, kAddressLabelTop, fieldWidth, kLineHeight - 1);
    address_->setGeometry(kLeft, kAddressLabelTop + kLineHeight, fieldWidth, kFieldHeight);
    // The gateway shares its line with the metric: at a width of 200 it gets 188 - 60 - 4 = 124,
    // the metric starts at 134 and ends at 194, flush with the other fields.
    const int gatewayWidth = fieldWidth - kMetricWidth - 4;
    lblIPv6Gate_->setGeometry(kLeft, kGatewayLabelTop, gatewayWidth, kLineHeight - 1);
    gateway_->setGeometry(kLeft, kGatewayLabelTop + kLineHeight, gatewayWidth, kFieldHeight);
    const int metricLeft = kLeft + gatewayWidth + 4;
    lblIPv6Metric_->setGeometry(metricLeft, kGatewayLabelTop, kMetricWidth, kLineHeight - 1);
    spinIPv6Metric_->setGeometry(metricLeft, kGatewayLabelTop + kLineHeight, kMetricWidth,
                                 kFieldHeight);
    lblIPv6DNS_->setGeometry(kLeft, kDnsLabelTop, fieldWidth, kLineHeight - 1);
    dnsPreferred_->setGeometry(kLeft, kDnsLabelTop + kLineHeight, fieldWidth, kFieldHeight);
    // The second DNS field has no label of its own and follows 2 pixels below the first: 146 + 17
    // + 20 + 2 = 185, so the group needs a height of more than 205.
    dnsAlternate_->setGeometry(kLeft, kDnsLabelTop + kLineHeight + kFieldHeight + 2, fieldWidth,
                               kFieldHeight);
}

} // namespace quillon
