#include "ui/main/ProfileEditor.h"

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

#include <initializer_list>
#include <iterator>

namespace quillon {

namespace {

constexpr int kRowLeft = 112;
constexpr int kSmallButton = 20;
constexpr int kGroupWidth = 234;
constexpr int kRadioLeft = 6;
constexpr int kCaptionButtonLeft = 188;
constexpr int kCaptionButtonHeight = 16;

QLabel* FieldLabel(const QString& name, QWidget* parent, const QRect& geometry)
{
    auto* label = Named<QLabel>(name, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

QToolButton* SmallButton(const QString& name, const QString& caption, QWidget* parent,
                         const QPoint& position)
{
    auto* button = Named<QToolButton>(name, parent);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(QRect(position, QSize(kSmallButton, 18)));
    return button;
}

// The Get and favourite buttons sit at the right end of their group's caption line, on the
// window colour over the frame, so the radio buttons below have the group's whole width.
QToolButton* CaptionLineButton(const QString& name, const QString& caption, QWidget* group,
                               int slot)
{
    QToolButton* button =
        SmallButton(name, caption, group, {kCaptionButtonLeft + kSmallButton * slot, 0});
    button->resize(kSmallButton, kCaptionButtonHeight);
    button->setAutoFillBackground(true);
    return button;
}

// The two radio buttons of a group, one above the other, as wide as the group lets them be.
QRect RadioRow(int row)
{
    return {kRadioLeft, 16 + 17 * row, kGroupWidth - kRadioLeft - 4, 17};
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
    box->setGeometry(4, top, kGroupWidth, height);
    const auto rowTop = [](int line) { return 52 + 22 * line; };
    int line = 0;
    for (const AddressRow& row : rows) {
        row.label =
            FieldLabel(QLatin1String(row.labelName), box, {10, rowTop(line++) + 1, 100, 16});
    }
    line = 0;
    for (const AddressRow& row : rows) {
        row.row = new OctetRowBox(QLatin1String(row.labelName), OctetEdit::Mode::MainWindow, box);
        row.row->move(kRowLeft, rowTop(line++));
    }
    std::prev(rows.end())->row->field(3)->setLastOfGroup(true);
    const QString lowerKind = kind.toLower();
    controls.automatic = Named<QRadioButton>(QStringLiteral("radauto") + lowerKind, box);
    controls.automatic->setGeometry(RadioRow(0));
    controls.manual = Named<QRadioButton>(QStringLiteral("radset") + lowerKind, box);
    controls.manual->setGeometry(RadioRow(1));
    // Beside the group, not in it: the caption's blanks alone leave too little room for the
    // mark, the page's margin left of the group gives the rest (placed with the caption).
    controls.check = GroupCheckBox(QStringLiteral("chk") + kind, page, box->pos());
    QWidget::setTabOrder(controls.manual, controls.check);
    controls.more =
        SmallButton(QStringLiteral("btnMore") + kind, QStringLiteral("+"), box, {208, 52});
    controls.get =
        CaptionLineButton(QStringLiteral("btnGet") + kind, QStringLiteral("\u21BB"), box, 0);
    controls.favourite =
        CaptionLineButton(QStringLiteral("btnFav") + kind, QStringLiteral("\u2605"), box, 1);
}

// The names, WINS, printer and script rows, each with its check box and label.
void BuildAdditionalGroup(QWidget* page, ProfileEditor::Controls& c)
{
    c.gbReboot = Named<QGroupBox>("gbReboot", page);
    c.gbReboot->setGeometry(242, 30, kGroupWidth, 118);
    QGroupBox* group = c.gbReboot;
    const auto rowTop = [](int row) { return 15 + 17 * row; };
    const auto addRow = [&](int row, const char* checkName, const char* labelName) {
        auto* check = GroupCheckBox(checkName, group, {6, rowTop(row) + 1});
        FieldLabel(labelName, group, {24, rowTop(row), 88, 16});
        return check;
    };
    const auto edit = [&](const char* name, int row) {
        auto* field = Named<QLineEdit>(name, group);
        field->setGeometry(kRowLeft, rowTop(row), 114, 16);
        return field;
    };
    c.chkComputerName = addRow(0, "chkComputerName", "lblComputerName");
    c.txtComputerName = edit("txtComputerName", 0);
    c.chkDNSDomain = addRow(1, "chkDNSDomain", "lblDNSDomain");
    c.txtDNSDomain = edit("txtDNSDomain", 1);
    c.chkWorkgroup = addRow(2, "chkWorkgroup", "lblWorkgroup");
    c.txtWorkgroup = edit("txtWorkgroup", 2);
    c.chkWINS = addRow(3, "chkWINS", "lblWINS");
    c.rowWINS = new OctetRowBox(QStringLiteral("lblWINS"), OctetEdit::Mode::MainWindow, group);
    c.rowWINS->move(kRowLeft, rowTop(3) - 2);
    c.rowWINS->field(3)->setLastOfGroup(true);
    c.rowWINS->setTexts(
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    c.btnMoreWINS = SmallButton("btnMoreWINS", QStringLiteral("+"), group, {208, rowTop(3) - 1});
    c.btnMoreWINS->resize(kSmallButton, 17); // clear of the workgroup field above
    c.chkPrinter = addRow(4, "chkPrinter", "lblPrinter");
    c.cboxPrinter = Named<DropDownBox>("cboxPrinter", group);
    c.cboxPrinter->setGeometry(kRowLeft, rowTop(4), 114, 17);
    c.chkScript = addRow(5, "chkScript", "lblScript");
    c.lblScriptPath = FieldLabel("lblScriptPath", group, {kRowLeft, rowTop(5), 90, 16});
    c.btnScript = Named<QPushButton>("btnScript", QStringLiteral("..."), group);
    c.btnScript->setGeometry(205, rowTop(5), 22, 17); // wide enough for its three dots

    c.lblComputerName = group->findChild<QLabel*>(QStringLiteral("lblComputerName"));
    c.lblDNSDomain = group->findChild<QLabel*>(QStringLiteral("lblDNSDomain"));
    c.lblWorkgroup = group->findChild<QLabel*>(QStringLiteral("lblWorkgroup"));
    c.lblWINS = group->findChild<QLabel*>(QStringLiteral("lblWINS"));
    c.lblPrinter = group->findChild<QLabel*>(QStringLiteral("lblPrinter"));
    c.lblScript = group->findChild<QLabel*>(QStringLiteral("lblScript"));
}

} // namespace

void ProfileEditor::Build()
{
    setObjectName(QStringLiteral("tabPage"));
    setFrameShape(QFrame::StyledPanel);
    c_.cboxZeilen = Named<DropDownBox>("cboxZeilen", this);
    c_.cboxZeilen->setGeometry(6, 6, 400, 21);
    c_.btnZeilenRefresh = Named<QPushButton>("btnZeilenRefresh", this);
    c_.btnZeilenRefresh->setGeometry(410, 5, 64, 23);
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
    BuildAdditionalGroup(this, c_);
    c_.imgQLNLogo = Named<QLabel>("imgQLNLogo", this);
    c_.imgQLNLogo->setPixmap(CompiledPng(QStringLiteral(":/quillon/logo.png")));
    c_.imgQLNLogo->setGeometry(309, 150, 100, 100);
}

} // namespace quillon
