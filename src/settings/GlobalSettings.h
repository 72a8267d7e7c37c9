#pragma once

// The main window still takes the section name from here; the keys of section "Settings", their
// types and defaults are in SettingsKeys.h.
#include "settings/SettingsKeys.h"
