#pragma once

namespace quillon {

class ActivationProgress;
class DesktopProxy;
struct ProfileProxy;

// The proxy group: the profile's keys checked, then written to the user's desktop (none: an
// error row, never an OK).
void ApplyProxy(ActivationProgress& progress, DesktopProxy* desktop, const ProfileProxy& stored);

} // namespace quillon
