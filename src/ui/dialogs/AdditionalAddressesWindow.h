#pragma once

#include "settings/AddressLists.h"
#include "ui/dialogs/AddressListView.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace quillon {

class Ipv6AddressBox;
class OctetRowBox;

// The additional addresses window: all four address lists of one profile (IP addresses with
// masks, gateways, DNS and WINS servers) and below them its two IPv6 lists (addresses with
// their prefix length, DNS servers), to add, remove, reorder and copy back entries. Each
// showing reloads the lists from settings.ini; OK writes them back, the close box writes nothing.
class AdditionalAddressesWindow : public QWidget, private AddressDropHandler {
    Q_OBJECT
public:
    // The section of the profile the main window shows; asked once per showing, and that
    // profile is the one OK writes, whatever the main window shows by then.
    using SectionSource = std::function<QString()>;

    // The window stays above its parent (the main window) and opens centred over it.
    explicit AdditionalAddressesWindow(SectionSource currentSection, QWidget* parent = nullptr);

    const QString& Section() const { return section_; }
    void setVisible(bool visible) override;

    // Two conversions between a stored list's entries (their fields) and a list view.
    static void LoadAddressList(const QList<QStringList>& entries, AddressListView& list);
    static QList<QStringList> SaveAddressList(const AddressListView& list);

    void FormShow();
    void btnAddIPClick();
    void btnAddGatewayClick();
    void btnAddDNSClick();
    void btnAddWINSClick();
    void bicDeleteIPItemClick();
    void bicDeleteGatewayItemClick();
    void bicDeleteDNSItemClick();
    void bicDeleteWINSItemClick();
    void DeleteSelectedItem(AddressListView& list);
    void GatewayListViewDblClick(AddressListView& list);
    bool GatewayListViewDragOver(AddressListView& list, QObject* source) override;
    void GatewayListViewDragDrop(AddressListView& list, QObject* source,
                                 const QPoint& position) override;
    void btnCloseClick();

signals:
    // OK has written the lists of this section; the main window reloads it.
    void profileStored(const QString& section);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One group box: its entry fields, its two buttons and its list.
    struct Group {
        AddressList storedList = AddressList::IP; // the list in the profile's section
        std::optional<Ipv6List> storedIpv6List; // instead, in an IPv6 group
        QGroupBox* box = nullptr;
        OctetRowBox* address = nullptr;
        OctetRowBox* mask = nullptr; // only in the IP group
        Ipv6AddressBox* ipv6Address = nullptr; // the entry field of an IPv6 group
        QToolButton* deleteButton = nullptr;
        QPushButton* addButton = nullptr;
        AddressListView* list = nullptr;
        QList<QLabel*> labels; // over the address row, and the mask row's in the IP group
        int designedWidth = 0;
    };
    enum GroupIndex { IP, Gateway, DNS, WINS, Ipv6Addresses, Ipv6Dns };

    void Arrange();
    // Places the group at `left` and `top`, at least `designedWidth` wide; returns its width.
    int ArrangeGroup(Group& group, int left, int top, int designedWidth);
    void BuildWindow();
    Group BuildGroup(const char* name, AddressList storedList, int designedWidth,
                     const QStringList& rowNames, QList<QLabel*>& labels);
    Group BuildIpv6Group(const char* name, Ipv6List storedList, const char* fieldName);
    // The group's box, its two buttons and its list.
    void BuildGroupFrame(Group& group, const char* name, const QList<int>& columns,
                         AddressListView::Listed listed);
    void SetFocusOrder();
    void ConnectHandlers();
    void ApplyTexts();
    void AddEntry(Group& group);
    void UpdateDeleteButtons();
    Group* GroupOf(const AddressListView& list);

    SectionSource currentSection_;
    QString section_;
    std::array<Group, 6> groups_{};
    QLabel* lblIP = nullptr;
    QLabel* lblSub = nullptr;
    QLabel* lblGateway = nullptr;
    QLabel* lblDNS = nullptr;
    QLabel* lblWINS = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace quillon
