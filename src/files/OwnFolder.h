#pragma once

#include "files/FileReplacement.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace quillon {

// Who besides the owner may look into a folder of ours: nobody (the runtime folders that hold
// the pending snapshot, the instance lock and its socket), or everyone may read (/run/quillon,
// root's, whose DHCP state other programs read).
enum class FolderAccess { OwnerOnly, OthersMayRead };

// A folder that belongs to the user we run as and that no other account can write in, opened
// once without following a link: what lies in it is reached through this descriptor, so that
// nobody can swap the folder for another while we use it. Made when missing; a folder already
// there must be ours and grant no more than `access` allows, or it is refused (someone else
// made it first, or opened it up), and error() says why.
class OwnFolder {
public:
    // `path`'s parent must exist; only its last component is made or checked.
    static OwnFolder Open(const QString& path, FolderAccess access = FolderAccess::OwnerOnly);
    // The folder `name` inside this one, under the same rules.
    OwnFolder Sub(const QString& name, FolderAccess access = FolderAccess::OwnerOnly) const;

    OwnFolder();
    ~OwnFolder();
    OwnFolder(OwnFolder&&) noexcept;
    OwnFolder& operator=(OwnFolder&&) noexcept;

    bool ok() const;
    // "" when ok(): the reason for a message ("/tmp/quillon-1000 belongs to mallory").
    const QString& error() const;
    // Refused because something we must not use holds the name (another account's folder, one
    // opened up, a link or a file), rather than because the folder cannot be made or opened.
    bool taken() const;
    // For messages and for programs handed the folder; never opened again by this object.
    const QString& path() const;
    QString filePath(const QString& name) const;

    // A regular file of ours in this folder, never through a link; one that is not there
    // reads as empty.
    FileOutcome read(const QString& name, QByteArray& contents) const;
    // Replaced in one step as ReplaceOwnFile does, readable by us alone.
    FileOutcome replace(const QString& name, const QByteArray& contents) const;
    void remove(const QString& name) const;

private:
    struct Handle;
    OwnFolder(std::unique_ptr<Handle> handle, QString path, QString error, bool taken = false);
    std::unique_ptr<Handle> handle_;
    QString path_;
    QString error_;
    bool taken_ = false;
};

// quillon-<uid> in the temporary folder, which every account can write to: ours only when we
// made it or it is ours and private already.
OwnFolder OwnTemporaryFolder();
// $XDG_RUNTIME_DIR/quillon when that runtime folder is ours (one that su or sudo kept from
// another account's session is not), else OwnTemporaryFolder(). On Windows quillon in the
// account's own temporary folder.
OwnFolder OwnRuntimeFolder();

} // namespace quillon
