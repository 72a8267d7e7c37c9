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
    // Column widths, column 0 ("#") included.
    AddressListView(const QString& name, const QList<int>& columnWidths, QWidget* parent);

    void SetDropHandler(AddressDropHandler* handler) { dropHandler_ = handler; }
    // Widens the address columns so that the widest address (255.255.255.255) shows whole in
    // the font in use; returns the width the list needs for its columns.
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

    AddressDropHandler* dropHandler_ = nullptr;
};

} // namespace quillon
