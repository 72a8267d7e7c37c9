#pragma once

#include <QByteArray>
#include <QString>

namespace quillon {

// A system file replaced in one step (ReplaceOwnFile): readers see either the old or the new
// file, never a half-written one. A symbolic link that belongs, with its target, to the user we
// run as (root: /etc/resolv.conf kept by another service) is followed and its target replaced;
// any other link is refused with EACCES. The old file's permission bits are kept.
// Returns 0 or the errno value of the step that failed; the old file is then unchanged.
int ReplaceFileAtomically(const QString& path, const QByteArray& contents);

// The whole file; an absent file reads as empty. Returns 0 or the errno value of the failure.
int ReadWholeFile(const QString& path, QByteArray& contents);

} // namespace quillon
