#include "ui/dialogs/AddressListView.h"

#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QStyle>

namespace quillon {

namespace {

constexpr int kFieldsRole = Qt::UserRole;

} // namespace

AddressListView::AddressListView(const QString& name, const QList<int>& columnWidths,
                                 QWidget* parent, Listed listed)
    : QTreeWidget(parent), listed_(listed)
{
    setObjectName(name);
    setColumnCount(static_cast<int>(columnWidths.size()));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < columnWidths.size(); ++column)
        setColumnWidth(column, columnWidths[column]);
}

int AddressListView::FitColumnsToAddresses()
{
    // The room an item view leaves around a cell's text: its margins and a focus frame.
    constexpr int kCellPadding = 12;
    const QString widestAddress = listed_ == Listed::Ipv4 ? QStringLiteral("255.255.255.255")
        : listed_ == Listed::Ipv6WithPrefix
        ? QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128")
        : QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
    const int widest = fontMetrics().horizontalAdvance(widestAddress) + kCellPadding;
    int needed = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < columnCount(); ++column) {
        if (column > 0 && columnWidth(column) < widest)
            setColumnWidth(column, widest);
        needed += columnWidth(column);
    }
    return needed;
}

void AddressListView::AppendEntry(const QStringList& fields)
{
    auto* item = new QTreeWidgetItem(this);
    item->setData(0, kFieldsRole, fields);
    item->setText(0, QString::number(topLevelItemCount()));
    for (int column = 1; column < columnCount() && column <= fields.size(); ++column)
        item->setText(column, fields[column - 1]);
    const QString address = fields.isEmpty() ? QString() : fields.first();
    if (!Usable(address)) {
        for (int column = 0; column < columnCount(); ++column)
            item->setBackground(column, InvalidEntryColour());
    }
}

bool AddressListView::Usable(const QString& address) const
{
    switch (listed_) {
    case Listed::Ipv4:
        break;
    case Listed::Ipv6WithPrefix:
        return UsableIpv6Entry(address).has_value();
    case Listed::Ipv6:
        return UsableIpv6Address(address).has_value();
    }
    return IsValidHostAddress(address);
}

QStringList AddressListView::EntryFields(const QTreeWidgetItem& item)
{
    return item.data(0, kFieldsRole).toStringList();
}

QTreeWidgetItem* AddressListView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void AddressListView::MoveItemBefore(QTreeWidgetItem* item, QTreeWidgetItem* target)
{
    if (item == nullptr || item == target)
        return;
    QTreeWidgetItem* moved = takeTopLevelItem(indexOfTopLevelItem(item));
    // The target's index is looked up after the item is taken out, since rows below it have moved
    // up. Dragging A onto C in A, B, C leaves B, C, finds C at 1 and gives B, A, C.
    const int to = target != nullptr ? indexOfTopLevelItem(target) : topLevelItemCount();
    insertTopLevelItem(to, moved);
    // Taking the item out ended its selection; this selects it again at its new place.
    setCurrentItem(moved);
}

void AddressListView::Renumber()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setText(0, QString::number(i + 1));
}

bool AddressListView::AcceptsDragFrom(QObject* source)
{
    return dropHandler_ != nullptr && dropHandler_->GatewayListViewDragOver(*this, source);
}

void AddressListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (AcceptsDragFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not called, so its own rules for drop targets do not apply and the handler
// alone decides.
void AddressListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDragFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AddressListView::dropEvent(QDropEvent* event)
{
    if (!AcceptsDragFrom(event->source())) {
        event->ignore();
        return;
    }
    // The position is in viewport coordinates, as itemAt expects.
    dropHandler_->GatewayListViewDragDrop(*this, event->source(), event->position().toPoint());
    // The item is moved already: as a copy action the view does not remove the dragged row.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace quillon
