#pragma once

#include <QString>

namespace quillon {

// Starting files and addresses the way the desktop does.
class Shell {
public:
    virtual ~Shell() = default;
    // An executable file is spawned directly (argv, no shell); any other file is handed to the
    // desktop's opener. True when it was started. Does not wait for it.
    virtual bool StartFile(const QString& path) = 0;
    // A web address, mailto: address or local page, through the desktop's URL handler.
    virtual bool OpenAddress(const QString& address) = 0;
};

} // namespace quillon
