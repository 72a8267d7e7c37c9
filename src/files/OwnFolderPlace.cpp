// What an OwnFolder is and where, alike on every platform; how it is opened and checked is in
// OwnFolder.cpp and OwnFolderWindows.cpp.
#include "files/OwnFolder.h"

namespace quillon {

bool OwnFolder::ok() const
{
    return handle_ != nullptr;
}

const QString& OwnFolder::error() const
{
    return error_;
}

bool OwnFolder::taken() const
{
    return taken_;
}

const QString& OwnFolder::path() const
{
    return path_;
}

QString OwnFolder::filePath(const QString& name) const
{
    return path_.endsWith(QLatin1Char('/')) ? path_ + name : path_ + QLatin1Char('/') + name;
}

} // namespace quillon
