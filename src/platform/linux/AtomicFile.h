#pragma once

#include <QByteArray>
#include <QString>

namespace quillon {

// A system file replaced in one step: the new contents go to a temporary file in the same folder,
// which is closed and renamed over the old one, so readers see either the old or the new
// file, never a half-written one. A symbolic link is followed and its target replaced, so that a
// link another service keeps in place survives. The old file's permission bits are kept.
// Returns 0 or the errno value of the step that failed; the old file is then unchanged.
int ReplaceFileAtomically(const QString& path, const QByteArray& contents);

// The whole file; an absent file reads as empty. Returns 0 or the errno value of the failure.
int ReadWholeFile(const QString& path, QByteArray& contents);

} // namespace quillon
