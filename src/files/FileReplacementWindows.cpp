#include "files/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <windows.h>

#include <cerrno>

namespace quillon {

// On Windows the replacement is QSaveFile's: a temporary file beside the target, renamed over
// it by MoveFileExW with MOVEFILE_REPLACE_EXISTING. There are no symbolic link rules here: a
// user's own folders are not shared with other accounts the way /tmp or a home is with root,
// and the operations that would follow a reparse point are not ours to refuse.

namespace {

FileOutcome Failed(int error, const QString& reason)
{
    return {error, reason};
}

FileOutcome ErrorOf(const QFileDevice& file)
{
    return Failed(file.error() == QFileDevice::PermissionsError ? EACCES : EIO, file.errorString());
}

FileOutcome ReplaceOnce(const QString& path, const QByteArray& contents, ClosedFolder closedFolder)
{
    QSaveFile file(path);
    // A folder that takes no new files: QSaveFile then writes the file in place.
    file.setDirectWriteFallback(closedFolder == ClosedFolder::WriteInPlace);
    if (!file.open(QIODevice::WriteOnly))
        return ErrorOf(file);
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return ErrorOf(file);
    }
    if (!file.commit())
        return ErrorOf(file);
    return {};
}

} // namespace

FileOutcome ReadOwnFile(const QString& path, QByteArray& contents)
{
    contents.clear();
    // Shared for deletion as well: a reader (the restore watcher looking at the pending file)
    // must never make the writer's replacement or removal of the file fail, as a plain open
    // would while it lasts.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        return Failed(error == ERROR_ACCESS_DENIED ? EACCES : EIO,
                      QStringLiteral("%1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(path), qt_error_string(int(error))));
    }
    char buffer[16384];
    DWORD read = 0;
    BOOL ok = TRUE;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0)
        contents.append(buffer, static_cast<qsizetype>(read));
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    if (error != ERROR_SUCCESS) {
        contents.clear();
        return Failed(EIO,
                      QStringLiteral("%1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(path), qt_error_string(int(error))));
    }
    return {};
}

// FileAccess::OwnerOnly asks nothing more here: a file in the user's own profile folder is
// the user's alone by its inherited access list, and a portable folder's is whatever that
// folder's owner chose.
FileOutcome ReplaceOwnFile(const QString& path, const QByteArray& contents,
                           ClosedFolder closedFolder, FileAccess, MissingFolders missingFolders)
{
    if (missingFolders == MissingFolders::Make)
        QDir().mkpath(QFileInfo(path).absolutePath());
    // The rename over the file is refused while anyone has it open, were it only for a read
    // (the restore watcher looking at the pending file): such a read ends at once, so the
    // replacement is tried again for a while before it counts as failed.
    constexpr int kAttempts = 50;
    constexpr DWORD kPauseMs = 20;
    FileOutcome outcome;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        outcome = ReplaceOnce(path, contents, closedFolder);
        if (outcome.ok() || !QFileInfo::exists(path))
            break;
        Sleep(kPauseMs);
    }
    return outcome;
}

} // namespace quillon
