#pragma once

#include "settings/Profile.h"
#include "ui/dialogs/ProxyWindow.h"

#include <QFrame>
#include <QString>

class QCheckBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;

namespace quillon {

class DropDownBox;
class IniFile;
class Ipv6GroupBox;
class OctetRowBox;
struct MoreMarks;

// The page under the profile tabs: the adapter list and the groups and fields of one profile.
// It keeps no copy of the profile: loading reads the profile's section of settings.ini into the
// fields, saving writes the fields back. Any touch of a field marks the profile changed, so the
// window saves it at its next save point.
class ProfileEditor : public QFrame {
    Q_OBJECT
public:
    // The fields by their object names; the current-values reader and the window fill and
    // connect some of them.
    struct Controls {
        DropDownBox* cboxZeilen = nullptr;
        QPushButton* btnZeilenRefresh = nullptr;
        QGroupBox* gbIP = nullptr;
        QCheckBox* chkIP = nullptr;
        QRadioButton* radautoip = nullptr;
        QRadioButton* radsetip = nullptr;
        QLabel* lblIP = nullptr;
        QLabel* lblSub = nullptr;
        QLabel* lblGate = nullptr;
        OctetRowBox* rowIP = nullptr;
        OctetRowBox* rowSub = nullptr;
        OctetRowBox* rowGate = nullptr;
        QToolButton* btnMoreIP = nullptr;
        QToolButton* btnGetIP = nullptr;
        QToolButton* btnFavIP = nullptr;
        QGroupBox* gbDNS = nullptr;
        QCheckBox* chkDNS = nullptr;
        QRadioButton* radautodns = nullptr;
        QRadioButton* radsetdns = nullptr;
        QLabel* lblDNSP = nullptr;
        QLabel* lblDNSA = nullptr;
        OctetRowBox* rowDNSP = nullptr;
        OctetRowBox* rowDNSA = nullptr;
        QToolButton* btnMoreDNS = nullptr;
        QToolButton* btnGetDNS = nullptr;
        QToolButton* btnFavDNS = nullptr;
        // The switch between the IPv4 groups (IP and DNS) and the IPv6 group in their place.
        QToolButton* btnIPv4 = nullptr;
        QToolButton* btnIPv6 = nullptr;
        Ipv6GroupBox* gbIPv6 = nullptr;
        QGroupBox* gbReboot = nullptr;
        QCheckBox* chkComputerName = nullptr;
        QLabel* lblComputerName = nullptr;
        QLineEdit* txtComputerName = nullptr;
        QCheckBox* chkDNSDomain = nullptr;
        QLabel* lblDNSDomain = nullptr;
        QLineEdit* txtDNSDomain = nullptr;
        QCheckBox* chkWorkgroup = nullptr;
        QLabel* lblWorkgroup = nullptr;
        QLineEdit* txtWorkgroup = nullptr;
        QCheckBox* chkWINS = nullptr;
        QLabel* lblWINS = nullptr;
        OctetRowBox* rowWINS = nullptr;
        QToolButton* btnMoreWINS = nullptr;
        QCheckBox* chkPrinter = nullptr;
        QLabel* lblPrinter = nullptr;
        DropDownBox* cboxPrinter = nullptr;
        QCheckBox* chkScript = nullptr;
        QLabel* lblScript = nullptr;
        QLabel* lblScriptPath = nullptr;
        QPushButton* btnScript = nullptr;
        QCheckBox* chkProxy = nullptr;
        QLabel* lblProxy = nullptr;
        QPushButton* btnProxy = nullptr;
        QCheckBox* chkNetworkCheck = nullptr;
        QLabel* lblNetworkCheck = nullptr;
        QLineEdit* txtNetworkCheckHost = nullptr;
        QLabel* imgQLNLogo = nullptr;
    };

    // `tabs` name the profiles: a profile is saved with its tab's caption, and the focus goes
    // back to the tabs after a load of the editor's own, so no field counts as entered.
    ProfileEditor(QTabBar& tabs, QWidget* parent);

    const Controls& controls() const { return c_; }

    // The profile the editor is bound to, by its number and by its section.
    int Profile() const { return profile_; }
    QString Section() const { return QString::number(profile_); }
    void Bind(int profile) { profile_ = profile; }

    // Loads the profile of `section` into the fields; without one, the bound profile's.
    void Load(const QString& section = QString());
    // The same from a settings file the caller has just read.
    void LoadFrom(const IniFile& ini, const QString& section = QString());
    // Writes the fields into `section` ("Fav": copies the bound profile's stored section).
    void Save(const QString& section);
    void ChangesMade() { changes_ = true; }
    bool HasChanges() const { return changes_; }

    // Gives every field its text in the current language, and the groups the width the texts
    // need; sizeHint() is then the room they take.
    void ApplyTexts();
    QSize sizeHint() const override;
    void SetAdapterItems(const QStringList& items);
    // The printer list holds only `name` until it is opened.
    void SelectPrinterItem(const QString& name);
    // Where the proxy dialog reads the desktop's proxy and the favourite's.
    void SetProxySources(ProxySources sources) { proxySources_ = std::move(sources); }
    // Selects or clears one radio button of an exclusive pair.
    static void SetRadio(QRadioButton* button, bool selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Arrange();
    void ConnectFields();
    void WatchChangeTriggers();
    void ShowFamily(bool ipv6);
    void AutomaticAddressChosen();
    void FixedAddressChosen();
    void ClearRow(const QString& labelName);
    void ForgetScripts();
    void FilterName(QLineEdit* field, bool allowSpace);
    // Marks the names the system would refuse (NameFieldMarks).
    void MarkNames();
    quillon::Profile ShownProfile(const IniFile& ini, const QString& section) const;
    void ShowScriptLabel(const QString& before, const QString& after);
    void ColourMoreButtons(const MoreMarks& marks);
    void EditProxy();
    void ShowProxyHint();
    OctetRowBox* rowOf(const QString& labelName) const;

    QTabBar& tabs_;
    Controls c_;
    int profile_ = 0;
    // The proxy as its dialog last left it; saved with the fields.
    ProfileProxy proxy_;
    ProxySources proxySources_;
    bool changes_ = false;
    int arrangedWidth_ = 0;
    bool loading_ = false;
};

} // namespace quillon
