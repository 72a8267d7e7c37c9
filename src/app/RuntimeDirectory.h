#pragma once

namespace quillon {

// Without a login session (su, sudo, cron, an SSH login without pam_systemd) XDG_RUNTIME_DIR is
// unset; Qt then warns on standard error when it starts and picks a folder of its own. Points it
// at our private temporary folder instead, the one the single-instance lock falls back to, so
// every such start meets the same lock. Must run before the QApplication is made. Windows has no
// such variable: nothing to do there.
void ProvideRuntimeDirectory();

} // namespace quillon
