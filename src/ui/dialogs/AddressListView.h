#pragma once

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTreeWidget>

namespace quillon {

class AddressListView;

// Decides on drags over a list and carries out drops on it (the additional addresses window).
class AddressDropHandler {
public:
    virtual bool GatewayListViewDragOver(AddressListView& list, QObject* source) = 0;
    virtual void GatewayListViewDragDrop(AddressListView& list, QObject* source,
                                         const QPoint& position) = 0;

protected:
    ~AddressDropHandler() = default;
};

// One address list in report style: column 0 the entry's number, then the entry's fields.
// Whole rows are selected, one at a time, and nothing is edited in place. Each item keeps all
// the fields of its stored entry, also those beyond the shown columns, so storing gives back
// what was loaded. An entry whose address is no valid one is drawn on light orange.
class AddressListView : public QTreeWidget {
    Q_OBJECT
public:
    // What the list's entries hold: it tells the entries no adapter or server can have, and
    // the widest address its columns must show.
    enum class Listed { Ipv4, Ipv6WithPrefix, Ipv6 };

    // Column widths, column 0 ("#") included.
    AddressListView(const QString& name, const QList<int>& columnWidths, QWidget* parent,
                    Listed listed = Listed::Ipv4);

    void SetDropHandler(AddressDropHandler* handler) { dropHandler_ = handler; }
    // Widens the address columns so that the widest address (255.255.255.255, or the longest
    // IPv6 one) shows whole in the font in use; returns the width the list needs for its
    // columns.
    int FitColumnsToAddresses();

    void AppendEntry(const QStringList& fields);
    static QStringList EntryFields(const QTreeWidgetItem& item);
    QTreeWidgetItem* SelectedItem() const;
    // Moves the item to just before `target`, or to the end without one; keeps it selected.
    void MoveItemBefore(QTreeWidgetItem* item, QTreeWidgetItem* target);
    // Column 0 of every item becomes its position, 1 to n.
    void Renumber();

    static QColor InvalidEntryColour() { return {255, 228, 143}; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptsDragFrom(QObject* source);
    bool Usable(const QString& address) const;

    Listed listed_;
    AddressDropHandler* dropHandler_ = nullptr;
};

} // namespace quillon
