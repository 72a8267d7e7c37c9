#include "ui/dialogs/AdditionalAddressesWindow.h"

#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "ui/dialogs/CentreWindow.h"
#include "ui/dialogs/StandardIconOnShow.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/ErrorReport.h"
#include "ui/widgets/Ipv6AddressBox.h"
#include "ui/widgets/OctetRowBox.h"
#include "validation/Ipv4Text.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace quillon {

namespace {

constexpr QChar kOctetSeparator = QLatin1Char('.');
constexpr int kGroupTop = 8;
constexpr int kGroupHeight = 253;
constexpr int kListTop = 82;
constexpr int kListHeight = 165;
constexpr int kNumberColumnWidth = 25;
constexpr int kAddressColumnWidth = 100;
constexpr int kRowWidth = 93;
constexpr int kGroupGap = 8;
// The IPv6 groups stand in a second row, below the IPv4 ones.
constexpr int kSecondRowTop = kGroupTop + kGroupHeight + kGroupGap;
constexpr int kCloseTop = kSecondRowTop + kGroupHeight + 5;
constexpr int kClientHeight = kCloseTop + 27;
constexpr int kIpv6EntryWidth = 230; // an address in full with its prefix
constexpr int kIpv6ServerWidth = 200;
constexpr int kIpv6FieldHeight = 20;
constexpr int kRightMargin = 10;
constexpr int kInnerMargin = 7;
// The least room left and right of a label over an octet row.
constexpr int kColumnGap = 12;

// Puts a stored address back into a row of octet fields; false when it has not four parts.
bool CopyIntoRow(const QString& address, OctetRowBox& row)
{
    QStringList parts = address.split(kOctetSeparator);
    // An empty last part is dropped first, as an incomplete address ends in a dot.
    if (parts.last().isEmpty())
        parts.removeLast();
    // "10.0.0." has three parts left here and gets an empty fourth field. An empty text has no
    // part left and is refused below, with the row untouched.
    if (parts.size() == 3)
        parts.append(QString());
    if (parts.size() != 4)
        return false;
    row.setTexts({parts[0], parts[1], parts[2], parts[3]});
    return true;
}

} // namespace

// Makes only the bare frame. The width of 714 is what Arrange also arrives at when no group has to
// grow: 8 + 243 + 3 * (8 + 143) + 10.
AdditionalAddressesWindow::AdditionalAddressesWindow(SectionSource currentSection, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      currentSection_(std::move(currentSection))
{
    setObjectName(QStringLiteral("MAdForm"));
    setFixedSize(714, kClientHeight);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void AdditionalAddressesWindow::setVisible(bool visible)
{
    // The window is made at start-up with the main window, but most runs never open it: its
    // rows and lists, with their font matching, are made before it is first shown. Polishing
    // cannot be the moment, as showing the main window polishes this child window too.
    if (visible && btnClose == nullptr) {
        // A null btnClose is the mark that nothing is built yet, so this runs once. BuildWindow
        // comes first because the other steps use the widgets it makes, and showEvent relies on
        // them as soon as the base call below shows the window.
        BuildWindow();
        SetFocusOrder();
        ConnectHandlers();
        UpdateDeleteButtons();
    }
    QWidget::setVisible(visible);
}

void AdditionalAddressesWindow::BuildWindow()
{
    QList<QLabel*> labels;
    groups_[IP] = BuildGroup("grpIP", AddressList::IP, 243, {"txtIP", "txtSub"}, labels);
    groups_[Gateway] = BuildGroup("grpGateway", AddressList::Gateway, 143, {"txtGate"}, labels);
    groups_[DNS] = BuildGroup("grpDNS", AddressList::DNS, 143, {"txtDNS"}, labels);
    groups_[WINS] = BuildGroup("grpWINS", AddressList::WINS, 143, {"txtWINS"}, labels);
    groups_[Ipv6Addresses] = BuildIpv6Group("grpIPv6", Ipv6List::Addresses, "txtIPv6");
    groups_[Ipv6Dns] = BuildIpv6Group("grpIPv6DNS", Ipv6List::DnsServers, "txtIPv6DNS");
    lblIP = labels[0];
    lblSub = labels[1];
    lblGateway = labels[2];
    lblDNS = labels[3];
    lblWINS = labels[4];
    for (const auto& [label, name] : {std::pair{lblIP, "lblIP"},
                                      {lblSub, "lblSub"},
                                      {lblGateway, "lblGateway"},
                                      {lblDNS, "lblDNS"},
                                      {lblWINS, "lblWINS"}})
        label->setObjectName(QLatin1String(name));
    btnClose = new QPushButton(QStringLiteral("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
}

void AdditionalAddressesWindow::Arrange()
{
    int left = kGroupGap;
    for (GroupIndex index : {IP, Gateway, DNS, WINS})
        left +=
            ArrangeGroup(groups_[index], left, kGroupTop, groups_[index].designedWidth) + kGroupGap;
    // Each IPv6 group stands under two IPv4 ones, as wide as both unless it needs more.
    const auto spanned = [this](GroupIndex first, GroupIndex last) {
        return groups_[last].box->geometry().right() + 1 - groups_[first].box->x();
    };
    int secondLeft = kGroupGap;
    secondLeft +=
        ArrangeGroup(groups_[Ipv6Addresses], secondLeft, kSecondRowTop, spanned(IP, Gateway))
        + kGroupGap;
    secondLeft +=
        ArrangeGroup(groups_[Ipv6Dns], secondLeft, kSecondRowTop, spanned(DNS, WINS)) + kGroupGap;
    const int clientWidth = std::max(left, secondLeft) - kGroupGap + kRightMargin;
    btnClose->setGeometry((clientWidth - 75) / 2, kCloseTop, 75, 23);
    setFixedSize(clientWidth, kClientHeight);
}

int AdditionalAddressesWindow::ArrangeGroup(Group& group, int left, int top, int designedWidth)
{
    // Each row stands centred in a column as wide as its label needs; the group keeps its
    // designed width unless the columns need more.
    const auto row = [&group](qsizetype i) -> QWidget* {
        if (group.ipv6Address != nullptr)
            return group.ipv6Address;
        return i == 0 ? group.address : group.mask;
    };
    QList<int> columns;
    int columnsWidth = 0;
    for (qsizetype i = 0; i < group.labels.size(); ++i) {
        columns.append(std::max(row(i)->width(), CaptionWidth(*group.labels[i])));
        columnsWidth += columns.last();
    }
    const int gaps = static_cast<int>(columns.size()) + 1;
    const int width = std::max({designedWidth, columnsWidth + gaps * kColumnGap,
                                group.list->FitColumnsToAddresses() + 2 * kInnerMargin});
    group.box->setGeometry(left, top, width, kGroupHeight);
    const int gap = (width - columnsWidth) / gaps;
    int columnLeft = gap;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        group.labels[i]->setGeometry(columnLeft, 16, columns[i], 14);
        // The IPv6 field is a pixel taller than an octet row, centred on the same line.
        const int rowTop = group.ipv6Address != nullptr ? 31 : 32;
        row(i)->move(columnLeft + (columns[i] - row(i)->width()) / 2, rowTop);
        columnLeft += columns[i] + gap;
    }
    group.deleteButton->setGeometry(kInnerMargin, 56, 22, 22);
    group.addButton->setGeometry(width - 37, 56, 30, 22);
    group.list->setGeometry(kInnerMargin, kListTop, width - 2 * kInnerMargin, kListHeight);
    return width;
}

AdditionalAddressesWindow::Group
AdditionalAddressesWindow::BuildGroup(const char* name, AddressList storedList, int designedWidth,
                                      const QStringList& rowNames, QList<QLabel*>& labels)
{
    Group group;
    group.storedList = storedList;
    group.designedWidth = designedWidth;
    QList<int> columns{kNumberColumnWidth, kAddressColumnWidth};
    if (rowNames.size() > 1)
        columns.append(kAddressColumnWidth);
    BuildGroupFrame(group, name, columns, AddressListView::Listed::Ipv4);
    for (const QString& rowName : rowNames) {
        auto* label = new QLabel(group.box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        labels.append(label);
        group.labels.append(label);
        auto* row = new OctetRowBox(rowName, OctetEdit::Mode::AdditionalAddresses, group.box);
        (group.address == nullptr ? group.address : group.mask) = row;
    }
    return group;
}

AdditionalAddressesWindow::Group AdditionalAddressesWindow::BuildIpv6Group(const char* name,
                                                                           Ipv6List storedList,
                                                                           const char* fieldName)
{
    Group group;
    group.storedIpv6List = storedList;
    const bool addresses = storedList == Ipv6List::Addresses;
    BuildGroupFrame(group, name, {kNumberColumnWidth, kAddressColumnWidth},
                    addresses ? AddressListView::Listed::Ipv6WithPrefix
                              : AddressListView::Listed::Ipv6);
    auto* label = new QLabel(group.box);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    group.labels.append(label);
    group.ipv6Address = new Ipv6AddressBox(
        QLatin1String(fieldName),
        addresses ? Ipv6AddressBox::Prefix::Shown : Ipv6AddressBox::Prefix::None, group.box);
    group.ipv6Address->resize(addresses ? kIpv6EntryWidth : kIpv6ServerWidth, kIpv6FieldHeight);
    return group;
}

void AdditionalAddressesWindow::BuildGroupFrame(Group& group, const char* name,
                                                const QList<int>& columns,
                                                AddressListView::Listed listed)
{
    group.box = new QGroupBox(this);
    group.box->setObjectName(QLatin1String(name));
    const QString suffix = QString::fromLatin1(name).mid(3);
    group.deleteButton = new QToolButton(group.box);
    group.deleteButton->setObjectName(QStringLiteral("bicDelete%1Item").arg(suffix));
    group.deleteButton->setAutoRaise(true);
    group.deleteButton->setFocusPolicy(Qt::NoFocus);
    SetStandardIconOnFirstShow(*group.deleteButton, QStyle::SP_TrashIcon);
    group.addButton = new QPushButton(QStringLiteral("v"), group.box);
    group.addButton->setObjectName(QStringLiteral("btnAdd%1").arg(suffix));
    group.list =
        new AddressListView(QStringLiteral("%1ListView").arg(suffix), columns, group.box, listed);
    group.list->SetDropHandler(this);
}

void AdditionalAddressesWindow::SetFocusOrder()
{
    QWidget* previous = btnClose;
    const auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (const Group& group : groups_) {
        for (OctetRowBox* row : {group.address, group.mask}) {
            if (row == nullptr)
                continue;
            for (OctetEdit* field : row->fields())
                chain(field);
        }
        if (group.ipv6Address != nullptr) {
            chain(group.ipv6Address->addressField());
            if (group.ipv6Address->prefixField() != nullptr)
                chain(group.ipv6Address->prefixField());
        }
        chain(group.list);
        chain(group.addButton);
    }
}

void AdditionalAddressesWindow::ConnectHandlers()
{
    connect(groups_[IP].addButton, &QPushButton::clicked, this,
            &AdditionalAddressesWindow::btnAddIPClick);
    connect(groups_[Gateway].addButton, &QPushButton::clicked, this,
            &AdditionalAddressesWindow::btnAddGatewayClick);
    connect(groups_[DNS].addButton, &QPushButton::clicked, this,
            &AdditionalAddressesWindow::btnAddDNSClick);
    connect(groups_[WINS].addButton, &QPushButton::clicked, this,
            &AdditionalAddressesWindow::btnAddWINSClick);
    connect(groups_[IP].deleteButton, &QToolButton::clicked, this,
            &AdditionalAddressesWindow::bicDeleteIPItemClick);
    connect(groups_[Gateway].deleteButton, &QToolButton::clicked, this,
            &AdditionalAddressesWindow::bicDeleteGatewayItemClick);
    connect(groups_[DNS].deleteButton, &QToolButton::clicked, this,
            &AdditionalAddressesWindow::bicDeleteDNSItemClick);
    connect(groups_[WINS].deleteButton, &QToolButton::clicked, this,
            &AdditionalAddressesWindow::bicDeleteWINSItemClick);
    for (GroupIndex index : {Ipv6Addresses, Ipv6Dns}) {
        connect(groups_[index].addButton, &QPushButton::clicked, this,
                [this, index] { AddEntry(groups_[index]); });
        connect(groups_[index].deleteButton, &QToolButton::clicked, this,
                [this, index] { DeleteSelectedItem(*groups_[index].list); });
    }
    for (const Group& group : groups_) {
        AddressListView* list = group.list;
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this, list] { GatewayListViewDblClick(*list); });
        connect(list, &QTreeWidget::itemSelectionChanged, this,
                &AdditionalAddressesWindow::UpdateDeleteButtons);
        if (group.mask != nullptr)
            group.address->pairWithMask(*group.mask);
    }
    connect(btnClose, &QPushButton::clicked, this, &AdditionalAddressesWindow::btnCloseClick);
}

void AdditionalAddressesWindow::ApplyTexts()
{
    setWindowTitle(LangText(Text::AdditionalAddresses));
    groups_[IP].box->setTitle(LangText(Text::Ip));
    groups_[Gateway].box->setTitle(LangText(Text::Gateway));
    groups_[DNS].box->setTitle(LangText(Text::DnsServer));
    groups_[WINS].box->setTitle(LangText(Text::Wins));
    groups_[Ipv6Addresses].box->setTitle(LangText(Text::Ipv6));
    groups_[Ipv6Dns].box->setTitle(LangText(Text::Ipv6DnsServers));
    lblIP->setText(LangText(Text::IpAddress));
    lblSub->setText(LangText(Text::SubnetMask));
    lblGateway->setText(LangText(Text::Gateway));
    lblDNS->setText(LangText(Text::Dns));
    lblWINS->setText(LangText(Text::Wins));
    groups_[Ipv6Addresses].labels[0]->setText(LangText(Text::AddressPrefix));
    groups_[Ipv6Dns].labels[0]->setText(LangText(Text::Dns));
    const QString number = QStringLiteral("#");
    groups_[IP].list->setHeaderLabels(
        {number, LangText(Text::IpAddress), LangText(Text::SubnetMask)});
    groups_[Gateway].list->setHeaderLabels({number, LangText(Text::Gateway)});
    groups_[DNS].list->setHeaderLabels({number, LangText(Text::Dns)});
    groups_[WINS].list->setHeaderLabels({number, LangText(Text::Wins)});
    groups_[Ipv6Addresses].list->setHeaderLabels({number, LangText(Text::AddressPrefix)});
    groups_[Ipv6Dns].list->setHeaderLabels({number, LangText(Text::Dns)});
    const QString listHint = LangText(Text::ArrangeAddresses) + QStringLiteral("\n\r\n\r")
        + LangText(Text::CopyAddressHint);
    for (const Group& group : groups_) {
        group.list->setToolTip(listHint);
        group.deleteButton->setToolTip(LangText(Text::RemoveAddress));
        group.addButton->setToolTip(LangText(Text::AddAddress));
    }
    Arrange();
}

void AdditionalAddressesWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is no new showing: what is being edited stays.
    if (!event->spontaneous())
        FormShow();
    CentreWindow(*this, parentWidget()); // at the size the texts of its language need
}

void AdditionalAddressesWindow::FormShow()
{
    ApplyTexts();
    section_ = currentSection_();
    const IniFile ini(SettingsPath());
    for (const Group& group : groups_) {
        if (!group.storedIpv6List) {
            LoadAddressList(ReadAddressList(ini, section_, group.storedList), *group.list);
            continue;
        }
        QList<QStringList> entries;
        for (const QString& entry : ReadIpv6List(ini, section_, *group.storedIpv6List))
            entries.append({entry});
        LoadAddressList(entries, *group.list);
    }
    UpdateDeleteButtons();
    btnClose->setFocus();
}

void AdditionalAddressesWindow::LoadAddressList(const QList<QStringList>& entries,
                                                AddressListView& list)
{
    // The view is reused between showings, so old rows must go first or the entries would pile up.
    list.clear();
    for (const QStringList& fields : entries)
        list.AppendEntry(fields);
}

// Reads the items from top to bottom, so the order made by dragging is the order stored. The
// fields come from the item's data and not from its cells, which leaves the row number out.
QList<QStringList> AdditionalAddressesWindow::SaveAddressList(const AddressListView& list)
{
    QList<QStringList> entries;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        entries.append(AddressListView::EntryFields(*list.topLevelItem(i)));
    return entries;
}

void AdditionalAddressesWindow::btnAddIPClick()
{
    AddEntry(groups_[IP]);
}
void AdditionalAddressesWindow::btnAddGatewayClick()
{
    AddEntry(groups_[Gateway]);
}
void AdditionalAddressesWindow::btnAddDNSClick()
{
    AddEntry(groups_[DNS]);
}
void AdditionalAddressesWindow::btnAddWINSClick()
{
    AddEntry(groups_[WINS]);
}

void AdditionalAddressesWindow::AddEntry(Group& group)
{
    if (group.ipv6Address != nullptr) {
        // Only a usable entry, in its compressed form: the field shows what is wrong with others.
        const std::optional<QString> entry = group.ipv6Address->entry();
        if (entry && !entry->isEmpty())
            group.list->AppendEntry({*entry});
        return;
    }
    const QString address = group.address->dotted();
    // What reads as an address is added, as the stored lists always took it; the list marks
    // what no adapter or server can have. The all-ones broadcast never reads as one.
    const std::optional<std::uint32_t> value = ParseIpv4(address);
    if (!value || *value == 0xFFFFFFFFu)
        return;
    QStringList fields{address};
    // The mask is taken as typed: the main window and the activation judge it.
    if (group.mask != nullptr)
        fields.append(group.mask->dotted());
    group.list->AppendEntry(fields);
}

void AdditionalAddressesWindow::bicDeleteIPItemClick()
{
    DeleteSelectedItem(*groups_[IP].list);
}
void AdditionalAddressesWindow::bicDeleteGatewayItemClick()
{
    DeleteSelectedItem(*groups_[Gateway].list);
}
void AdditionalAddressesWindow::bicDeleteDNSItemClick()
{
    DeleteSelectedItem(*groups_[DNS].list);
}
void AdditionalAddressesWindow::bicDeleteWINSItemClick()
{
    DeleteSelectedItem(*groups_[WINS].list);
}

void AdditionalAddressesWindow::DeleteSelectedItem(AddressListView& list)
{
    // Deleting a tree item also takes it out of its view, and deleting null does nothing, so no
    // selection needs no test.
    delete list.SelectedItem();
    // The row that takes the deleted one's place must not count as chosen for the next delete.
    list.clearSelection();
    list.Renumber();
    UpdateDeleteButtons();
}

void AdditionalAddressesWindow::GatewayListViewDblClick(AddressListView& list)
{
    const QTreeWidgetItem* item = list.SelectedItem();
    Group* group = GroupOf(list);
    if (item == nullptr || group == nullptr)
        return;
    const QStringList fields = AddressListView::EntryFields(*item);
    if (group->ipv6Address != nullptr) {
        group->ipv6Address->setEntry(fields.value(0));
        return;
    }
    if (!CopyIntoRow(fields.value(0), *group->address))
        return;
    if (group->mask != nullptr)
        CopyIntoRow(fields.value(1), *group->mask);
}

bool AdditionalAddressesWindow::GatewayListViewDragOver(AddressListView& list, QObject* source)
{
    // A drag started by a list has that list as its source, so entries can be reordered within a
    // list but not carried to another group.
    return source == &list;
}

void AdditionalAddressesWindow::GatewayListViewDragDrop(AddressListView& list, QObject* source,
                                                        const QPoint& position)
{
    if (!GatewayListViewDragOver(list, source))
        return;
    // Over empty space itemAt gives null, which moves the entry to the end.
    list.MoveItemBefore(list.SelectedItem(), list.itemAt(position));
    list.Renumber();
}

void AdditionalAddressesWindow::UpdateDeleteButtons()
{
    for (const Group& group : groups_) {
        if (group.deleteButton != nullptr)
            group.deleteButton->setEnabled(group.list->SelectedItem() != nullptr);
    }
}

// Finds the group by the address of its list view; null means that the view belongs to none of
// them.
AdditionalAddressesWindow::Group* AdditionalAddressesWindow::GroupOf(const AddressListView& list)
{
    for (Group& group : groups_) {
        if (group.list == &list)
            return &group;
    }
    return nullptr;
}

void AdditionalAddressesWindow::btnCloseClick()
{
    {
        IniFile ini(SettingsPath());
        IniBatch batch(ini);
        for (const Group& group : groups_) {
            const QList<QStringList> entries = SaveAddressList(*group.list);
            if (!group.storedIpv6List) {
                WriteAddressList(ini, section_, group.storedList, entries);
                continue;
            }
            QStringList ipv6Entries;
            for (const QStringList& fields : entries)
                ipv6Entries.append(fields.value(0));
            WriteIpv6List(ini, section_, *group.storedIpv6List, ipv6Entries);
        }
        batch.commit();
    }
    emit profileStored(section_);
    close();
}

} // namespace quillon
