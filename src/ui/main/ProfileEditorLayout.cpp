#include "ui/main/ProfileEditor.h"

#include "ui/main/Ipv6GroupBox.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/CompiledPicture.h"
#include "ui/widgets/DropDownBox.h"
#include "ui/widgets/NamedWidget.h"
#include "ui/widgets/OctetRowBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace quillon {

namespace {

constexpr int kSmallButton = 20;
constexpr int kCaptionButtonHeight = 16;
// The narrowest the groups are drawn; a language with longer captions widens them.
constexpr int kGroupWidth = 234;
constexpr int kGroupGap = 4;
constexpr int kRadioLeft = 6;
constexpr int kAddressLabelLeft = 10;
constexpr int kAddressLabelWidth = 100;
constexpr int kNameLabelLeft = 24;
constexpr int kNameLabelWidth = 88;
constexpr int kFieldWidth = 114;
// Between a label's longest caption and the field after it.
constexpr int kLabelAir = 4;
constexpr int kRefreshLeft = 410;
constexpr int kRefreshWidth = 64;
constexpr int kLogoSize = 100;
constexpr int kFamilyButtonWidth = 34;

int AddressRowTop(int line)
{
    return 52 + 22 * line;
}

int AdditionalRowTop(int row)
{
    return 15 + 17 * row;
}

QLabel* FieldLabel(const QString& name, QWidget* parent)
{
    auto* label = Named<QLabel>(name, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QToolButton* SmallButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = Named<QToolButton>(name, parent);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The Get and favourite buttons sit at the right end of their group's caption line, on the
// window colour over the frame, so the radio buttons below have the group's whole width.
QToolButton* CaptionLineButton(const QString& name, const QString& caption, QWidget* group)
{
    QToolButton* button = SmallButton(name, caption, group);
    button->setAutoFillBackground(true);
    return button;
}

QCheckBox* GroupCheckBox(const QString& name, QWidget* parent, const QPoint& position)
{
    auto* box = Named<QCheckBox>(name, parent);
    box->setGeometry(QRect(position, QSize(14, 14)));
    return box;
}

// One octet row of an address group, with the label that names it.
struct AddressRow {
    const char* labelName;
    QLabel*& label;
    OctetRowBox*& row;
};

struct AddressGroupControls {
    QGroupBox*& box;
    QRadioButton*& automatic;
    QRadioButton*& manual;
    QCheckBox*& check;
    QToolButton*& more;
    QToolButton*& get;
    QToolButton*& favourite;
};

// The IP and DNS groups share one shape; their controls are named after the group's kind
// (gbIP, radautoip, btnGetDNS ..), and each octet row after its label.
void BuildAddressGroup(QWidget* page, const QString& kind, int top, int height,
                       std::initializer_list<AddressRow> rows, const AddressGroupControls& controls)
{
    QGroupBox* box = Named<QGroupBox>(QStringLiteral("gb") + kind, page);
    controls.box = box;
    box->setGeometry(kGroupGap, top, kGroupWidth, height);
    for (const AddressRow& row : rows)
        row.label = FieldLabel(QLatin1String(row.labelName), box);
    for (const AddressRow& row : rows)
        row.row = new OctetRowBox(QLatin1String(row.labelName), OctetEdit::Mode::MainWindow, box);
    const QString lowerKind = kind.toLower();
    controls.automatic = Named<QRadioButton>(QStringLiteral("radauto") + lowerKind, box);
    controls.manual = Named<QRadioButton>(QStringLiteral("radset") + lowerKind, box);
    // Beside the group, not in it: the caption's blanks alone leave too little room for the
    // mark, the page's margin left of the group gives the rest (placed with the caption).
    controls.check = GroupCheckBox(QStringLiteral("chk") + kind, page, box->pos());
    QWidget::setTabOrder(controls.manual, controls.check);
    controls.more = SmallButton(QStringLiteral("btnMore") + kind, QStringLiteral("+"), box);
    controls.get =
        CaptionLineButton(QStringLiteral("btnGet") + kind, QStringLiteral("\u21BB"), box);
    controls.favourite =
        CaptionLineButton(QStringLiteral("btnFav") + kind, QStringLiteral("\u2605"), box);
}

// The names, WINS, printer and script rows, each with its check box and label.
void BuildAdditionalGroup(QWidget* page, ProfileEditor::Controls& c)
{
    c.gbReboot = Named<QGroupBox>("gbReboot", page);
    QGroupBox* group = c.gbReboot;
    const auto addRow = [&](int row, const char* checkName, QLabel*& label, const char* labelName) {
        label = FieldLabel(labelName, group);
        return GroupCheckBox(checkName, group, {6, AdditionalRowTop(row) + 1});
    };
    c.chkComputerName = addRow(0, "chkComputerName", c.lblComputerName, "lblComputerName");
    c.txtComputerName = Named<QLineEdit>("txtComputerName", group);
    c.chkDNSDomain = addRow(1, "chkDNSDomain", c.lblDNSDomain, "lblDNSDomain");
    c.txtDNSDomain = Named<QLineEdit>("txtDNSDomain", group);
    c.chkWorkgroup = addRow(2, "chkWorkgroup", c.lblWorkgroup, "lblWorkgroup");
    c.txtWorkgroup = Named<QLineEdit>("txtWorkgroup", group);
    c.chkWINS = addRow(3, "chkWINS", c.lblWINS, "lblWINS");
    c.rowWINS = new OctetRowBox(QStringLiteral("lblWINS"), OctetEdit::Mode::MainWindow, group);
    c.rowWINS->setTexts(
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    c.btnMoreWINS = SmallButton("btnMoreWINS", QStringLiteral("+"), group);
    c.chkPrinter = addRow(4, "chkPrinter", c.lblPrinter, "lblPrinter");
    c.cboxPrinter = Named<DropDownBox>("cboxPrinter", group);
    c.chkScript = addRow(5, "chkScript", c.lblScript, "lblScript");
    c.lblScriptPath = FieldLabel("lblScriptPath", group);
    c.btnScript = Named<QPushButton>("btnScript", QStringLiteral("..."), group);
    c.chkNetworkCheck = addRow(6, "chkNetworkCheck", c.lblNetworkCheck, "lblNetworkCheck");
    c.txtNetworkCheckHost = Named<QLineEdit>("txtNetworkCheckHost", group);
    c.chkProxy = addRow(7, "chkProxy", c.lblProxy, "lblProxy");
    c.btnProxy = Named<QPushButton>("btnProxy", QStringLiteral("..."), group);
}

int WidestCaption(std::initializer_list<const QWidget*> controls, int atLeast)
{
    int widest = atLeast;
    for (const QWidget* control : controls)
        widest = std::max(widest, CaptionWidth(*control));
    return widest;
}

// Places one address group at the given width, its octet rows starting at rowLeft.
void ArrangeAddressGroup(QGroupBox& box,
                         std::initializer_list<std::pair<QLabel*, OctetRowBox*>> rows,
                         QRadioButton& automatic, QRadioButton& manual, QToolButton& more,
                         QToolButton& get, QToolButton& favourite, int rowLeft, int width)
{
    box.resize(width, box.height());
    int line = 0;
    for (const auto& [label, row] : rows) {
        label->setGeometry(kAddressLabelLeft, AddressRowTop(line) + 1,
                           rowLeft - 2 - kAddressLabelLeft, 16);
        row->move(rowLeft, AddressRowTop(line));
        ++line;
    }
    more.setGeometry(rowLeft + std::data(rows)->second->width() + 3, AddressRowTop(0), kSmallButton,
                     18);
    automatic.setGeometry(kRadioLeft, 16, width - kRadioLeft - 4, 17);
    manual.setGeometry(kRadioLeft, 33, width - kRadioLeft - 4, 17);
    get.setGeometry(width - 2 * kSmallButton - 6, 0, kSmallButton, kCaptionButtonHeight);
    favourite.setGeometry(width - kSmallButton - 6, 0, kSmallButton, kCaptionButtonHeight);
}

// Places the additional group at `left`; returns its width.
int ArrangeAdditionalGroup(const ProfileEditor::Controls& c, int left)
{
    const int labelWidth = WidestCaption({c.lblComputerName, c.lblDNSDomain, c.lblWorkgroup,
                                          c.lblWINS, c.lblPrinter, c.lblScript, c.lblNetworkCheck,
                                          c.lblProxy},
                                         kNameLabelWidth - kLabelAir)
        + kLabelAir;
    const int fieldLeft = kNameLabelLeft + labelWidth;
    const int width = fieldLeft + kFieldWidth + 8;
    c.gbReboot->setGeometry(left, 30, width, AdditionalRowTop(8));
    int row = 0;
    for (QLabel* label : {c.lblComputerName, c.lblDNSDomain, c.lblWorkgroup, c.lblWINS,
                          c.lblPrinter, c.lblScript, c.lblNetworkCheck, c.lblProxy})
        label->setGeometry(kNameLabelLeft, AdditionalRowTop(row++), labelWidth, 16);
    row = 0;
    for (QLineEdit* field : {c.txtComputerName, c.txtDNSDomain, c.txtWorkgroup})
        field->setGeometry(fieldLeft, AdditionalRowTop(row++), kFieldWidth, 16);
    c.rowWINS->move(fieldLeft, AdditionalRowTop(3) - 2);
    // One pixel shorter than the other small buttons: clear of the workgroup field above.
    c.btnMoreWINS->setGeometry(fieldLeft + c.rowWINS->width() + 3, AdditionalRowTop(3) - 1,
                               kSmallButton, 17);
    c.cboxPrinter->setGeometry(fieldLeft, AdditionalRowTop(4), kFieldWidth, 17);
    c.lblScriptPath->setGeometry(fieldLeft, AdditionalRowTop(5), 90, 16);
    c.btnScript->setGeometry(fieldLeft + 93, AdditionalRowTop(5), 22, 17); // room for "..."
    c.txtNetworkCheckHost->setGeometry(fieldLeft, AdditionalRowTop(6), kFieldWidth, 16);
    c.btnProxy->setGeometry(fieldLeft, AdditionalRowTop(7), 22, 17); // room for "..."
    return width;
}

} // namespace

void ProfileEditor::Build()
{
    setObjectName(QStringLiteral("tabPage"));
    setFrameShape(QFrame::StyledPanel);
    c_.cboxZeilen = Named<DropDownBox>("cboxZeilen", this);
    c_.cboxZeilen->setGeometry(6, 6, 400, 21);
    c_.btnZeilenRefresh = Named<QPushButton>("btnZeilenRefresh", this);
    BuildAddressGroup(
        this, QStringLiteral("IP"), 30, 120,
        {{"lblIP", c_.lblIP, c_.rowIP},
         {"lblSub", c_.lblSub, c_.rowSub},
         {"lblGate", c_.lblGate, c_.rowGate}},
        {c_.gbIP, c_.radautoip, c_.radsetip, c_.chkIP, c_.btnMoreIP, c_.btnGetIP, c_.btnFavIP});
    // Its frame ends inside the page, above the page's own border.
    BuildAddressGroup(this, QStringLiteral("DNS"), 152, 95,
                      {{"lblDNSP", c_.lblDNSP, c_.rowDNSP}, {"lblDNSA", c_.lblDNSA, c_.rowDNSA}},
                      {c_.gbDNS, c_.radautodns, c_.radsetdns, c_.chkDNS, c_.btnMoreDNS,
                       c_.btnGetDNS, c_.btnFavDNS});
    c_.gbIPv6 = new Ipv6GroupBox(this);
    c_.btnIPv4 = CaptionLineButton(QStringLiteral("btnIPv4"), QStringLiteral("IPv4"), this);
    c_.btnIPv6 = CaptionLineButton(QStringLiteral("btnIPv6"), QStringLiteral("IPv6"), this);
    for (QToolButton* button : {c_.btnIPv4, c_.btnIPv6}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    c_.btnIPv4->setChecked(true);
    BuildAdditionalGroup(this, c_);
    c_.imgQLNLogo = Named<QLabel>("imgQLNLogo", this);
    c_.imgQLNLogo->setPixmap(CompiledPng(QStringLiteral(":/quillon/logo.png")));
    c_.imgQLNLogo->setScaledContents(true);
    Arrange();
}

void ProfileEditor::Arrange()
{
    // Both address groups share one width and one column of octet rows, wide enough for the
    // longest label and radio button caption of the language shown.
    const int labelWidth = WidestCaption({c_.lblIP, c_.lblSub, c_.lblGate, c_.lblDNSP, c_.lblDNSA},
                                         kAddressLabelWidth - kLabelAir)
        + kLabelAir;
    const int rowLeft = kAddressLabelLeft + labelWidth + 2;
    const int radioWidth =
        std::max(WidestCaption({c_.radautoip, c_.radsetip, c_.radautodns, c_.radsetdns}, 0),
                 c_.gbIPv6->WidestRadioCaption());
    const int width = std::max({kGroupWidth, rowLeft + c_.rowIP->width() + 3 + kSmallButton + 6,
                                kRadioLeft + radioWidth + 4});
    ArrangeAddressGroup(
        *c_.gbIP, {{c_.lblIP, c_.rowIP}, {c_.lblSub, c_.rowSub}, {c_.lblGate, c_.rowGate}},
        *c_.radautoip, *c_.radsetip, *c_.btnMoreIP, *c_.btnGetIP, *c_.btnFavIP, rowLeft, width);
    ArrangeAddressGroup(*c_.gbDNS, {{c_.lblDNSP, c_.rowDNSP}, {c_.lblDNSA, c_.rowDNSA}},
                        *c_.radautodns, *c_.radsetdns, *c_.btnMoreDNS, *c_.btnGetDNS, *c_.btnFavDNS,
                        rowLeft, width);
    // The IPv6 group stands where the IP and DNS groups stand, the switch on their caption line
    // left of the IP group's own buttons.
    c_.gbIPv6->setGeometry(kGroupGap, c_.gbIP->y(), width,
                           c_.gbDNS->geometry().bottom() + 1 - c_.gbIP->y());
    c_.gbIPv6->Arrange(width);
    const int switchLeft = kGroupGap + width - 2 * kSmallButton - 6 - 2 * kFamilyButtonWidth - 4;
    c_.btnIPv4->setGeometry(switchLeft, c_.gbIP->y(), kFamilyButtonWidth, kCaptionButtonHeight);
    c_.btnIPv6->setGeometry(switchLeft + kFamilyButtonWidth, c_.gbIP->y(), kFamilyButtonWidth,
                            kCaptionButtonHeight);
    const int additionalLeft = kGroupGap + width + kGroupGap;
    const int additionalWidth = ArrangeAdditionalGroup(c_, additionalLeft);
    // The logo takes the room the additional group leaves above the page's bottom, at most its
    // own size, so that a taller group never cuts it off.
    const int logoTop = c_.gbReboot->geometry().bottom() + 3;
    const int logoSize = std::clamp(c_.gbDNS->geometry().bottom() - 2 - logoTop, 0, kLogoSize);
    c_.imgQLNLogo->setGeometry(additionalLeft + (additionalWidth - logoSize) / 2, logoTop, logoSize,
                               logoSize);
    c_.btnZeilenRefresh->setGeometry(kRefreshLeft, 5, kRefreshWidth, 23);
    WidenToCaption(*c_.btnZeilenRefresh);
    arrangedWidth_ = std::max(additionalLeft + additionalWidth + kGroupGap,
                              c_.btnZeilenRefresh->geometry().right() + 1 + 6);
}

QSize ProfileEditor::sizeHint() const
{
    return {arrangedWidth_, c_.gbDNS->geometry().bottom() + 1 + frameWidth()};
}

} // namespace quillon
