#pragma once

// libnm's headers, for C++: a few of them (nm-errors.h among them) declare their functions
// without extern "C". GLib's own headers come first, outside the block, as they carry C++ parts.
#include <gio/gio.h>

extern "C" {
#include <NetworkManager.h>
}
