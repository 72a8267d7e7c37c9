#pragma once

#include "platform/linux/netlink/NetlinkState.h"

#include <QString>

namespace quillon {

// What the system knows of a link's device beyond rtnetlink: the model name udev recorded
// (ID_MODEL_FROM_DATABASE, else ID_MODEL; "" when udev has nothing) and the kernel driver
// bound to the device, or for a virtual link its kind ("veth", "bridge", "loopback").
class DeviceDescription {
public:
    explicit DeviceDescription(QString sysfsRoot = QStringLiteral("/sys"),
                               QString udevDataFolder = QStringLiteral("/run/udev/data"));

    QString model(const LinkRecord& link) const;
    QString driver(const LinkRecord& link) const;

private:
    QString sysfsRoot_;
    QString udevDataFolder_;
};

} // namespace quillon
