#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace quillon {

class IniFile;
class OctetRowBox;
class Platform;
class ProfileEditor;
struct ProfileProxy;

// Fills the editor's fields from the machine and from the favourite: the Get buttons read the
// chosen adapter's addresses and DNS servers, a double-click on a name or printer label reads
// that value, the printer list opens with the installed printers, Refresh lists the adapters
// anew, and the favourite buttons copy the favourite's address group; the proxy dialog's ↻ and
// ★ read the desktop's proxy and the favourite's.
class CurrentValuesReader : public QObject {
    Q_OBJECT
public:
    CurrentValuesReader(Platform& platform, ProfileEditor& editor);

    // The adapter list as stored, without asking the machine.
    void ShowStoredAdapters(const IniFile& ini);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadAddresses();
    void ReadDnsServers();
    void ReadIpv6();
    void ReadComputerName();
    void ReadWorkgroup();
    void ReadDnsDomain();
    void ReadDefaultPrinter();
    // The desktop's proxy in the profile's keys; none where it keeps none.
    std::optional<ProfileProxy> CurrentProxy();
    void ListPrinters();
    void RefreshAdapters();
    void TakeFavoriteAddresses();
    void TakeFavoriteDnsServers();
    // The favourite's IPv6 group: its box, method and first entries.
    void TakeFavoriteIpv6();
    void FillFavoriteRows(const IniFile& ini, const QList<OctetRowBox*>& rows,
                          const QStringList& keyPrefixes, const QStringList& fromLists);
    void ShowAdapterError(const std::exception& error);

    Platform& platform_;
    ProfileEditor& editor_;
};

} // namespace quillon
