#pragma once

#include <QString>

namespace quillon {

// Where the program keeps the state of services it started (DHCP clients' pid and lease files):
// /run/quillon for root, else $XDG_RUNTIME_DIR/quillon, else a private folder under /tmp.
// Created on first use; "" when it cannot be created.
QString RuntimeFolder();

// quillon-<uid> in the temporary folder, which every user can write to: made for us alone, or
// already there, ours and private (not a link, not someone else's, mode 0700). "" when it
// cannot be had (a warning says why).
QString PrivateTemporaryFolder();

// PrivateTemporaryFolder without the warning: the folder, or why there is none and whether
// another account (or a link, or an open mode) holds its name.
struct PrivateFolderPlace {
    QString path;
    QString error;
    bool taken = false;
};
PrivateFolderPlace FindPrivateTemporaryFolder();

} // namespace quillon
