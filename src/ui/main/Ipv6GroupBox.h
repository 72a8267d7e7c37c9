#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace quillon {

class Ipv6AddressBox;
struct Ipv6State;
struct Profile;

// The IPv6 group of the profile editor: its box (on the caption line, a sibling of the group
// like the other groups' boxes), automatic / the following / off, the first address with its
// prefix, the default gateway with its metric and the first two DNS servers. Further addresses
// and DNS servers of the profile are kept as they are.
class Ipv6GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit Ipv6GroupBox(QWidget* page);

    QCheckBox* check() const { return chkIPv6_; }
    // The favourite button (btnFavIPv6) on the caption line: the current-values reader fills
    // the group from the favourite's when it is clicked.
    QToolButton* favoriteButton() const { return btnFavIPv6_; }
    // The current-value button (btnGetIPv6) beside it: the reader fills the group from the
    // chosen adapter's IPv6.
    QToolButton* currentValueButton() const { return btnGetIPv6_; }

    void ShowProfile(const Profile& profile);
    // Shows the adapter's IPv6 in the fields: its mode, first address, first default route
    // and first two DNS servers; the box stays as it is.
    void ShowCurrent(const Ipv6State& state);
    // Puts what the fields show into PROFILE, which holds the stored profile.
    void TakeInto(Profile& profile) const;
    void ApplyTexts(const QString& checkBoxRoom);
    // The room the radio buttons' captions need, for the width the address groups share.
    int WidestRadioCaption() const;
    // Places the fields at the group's width and height.
    void Arrange(int width);

signals:
    // The user changed a control of the group.
    void edited();

private:
    void EnableFields();

    QCheckBox* chkIPv6_;
    QToolButton* btnGetIPv6_;
    QToolButton* btnFavIPv6_;
    QRadioButton* radautoipv6_;
    QRadioButton* radsetipv6_;
    QRadioButton* radoffipv6_;
    QLabel* lblIPv6Address_;
    Ipv6AddressBox* address_;
    QLabel* lblIPv6Gate_;
    Ipv6AddressBox* gateway_;
    QLabel* lblIPv6Metric_;
    QSpinBox* spinIPv6Metric_;
    QLabel* lblIPv6DNS_;
    Ipv6AddressBox* dnsPreferred_;
    Ipv6AddressBox* dnsAlternate_;
};

} // namespace quillon
