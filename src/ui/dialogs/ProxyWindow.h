#pragma once

#include "settings/Profile.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace quillon {

// Where the dialog's ↻ and ★ take a proxy from: the desktop's now (none where it keeps none)
// and the favourite's.
struct ProxySources {
    std::function<std::optional<ProfileProxy>()> current;
    std::function<ProfileProxy()> favourite;
};

// The proxy of one profile: none, manual (a server per protocol, or one for all, and the hosts
// reached directly) or automatic (a configuration script, or the network's discovery). OK
// keeps the dialog open with a message while a value cannot be applied.
class ProxyWindow : public QDialog {
    Q_OBJECT
public:
    ProxyWindow(const ProfileProxy& proxy, ProxySources sources, QWidget* parent);
    ProfileProxy proxy() const;

    void accept() override;

private:
    struct ServerFields {
        QLineEdit* host = nullptr;
        QSpinBox* port = nullptr;
    };

    void Show(const ProfileProxy& proxy);
    void EnableFields();
    void TakeCurrent();

    ProxySources sources_;
    QRadioButton* radNone_ = nullptr;
    QRadioButton* radManual_ = nullptr;
    QRadioButton* radDiscover_ = nullptr;
    QRadioButton* radScript_ = nullptr;
    std::array<ServerFields, 4> servers_{}; // HTTP, HTTPS, FTP, SOCKS
    QCheckBox* chkSameForAll_ = nullptr;
    QLineEdit* txtDirectHosts_ = nullptr;
    QLineEdit* txtScript_ = nullptr;
};

} // namespace quillon
