#pragma once

#include <QString>

namespace quillon {

// The characters a PC name (or, with the space allowed, a workgroup) cannot hold, removed.
struct FilteredName {
    QString text;
    qsizetype firstRemoved = -1; // where the caret goes; -1 when nothing was removed
};
FilteredName RemoveForbiddenNameCharacters(const QString& text, bool allowSpace);

} // namespace quillon
