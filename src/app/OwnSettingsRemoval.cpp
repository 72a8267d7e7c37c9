#include "app/OwnSettingsRemoval.h"

#include "platform/PlatformChoice.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace quillon {

int RemoveOwnSettings(int argc, char** argv)
{
    // The system bus goes through Qt, which wants an application object first.
    const QCoreApplication application(argc, argv);
    try {
        CreatePlatformFromEnvironment()->adapters().RemoveOwnSettings();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Quillon: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace quillon
