/*
 * Runs FcInit on a thread of its own, which Wait joins; a second Wait returns at once.
 */
#include "app/FontConfigWarmUp.h"

#if !defined(_WIN32)
#include <fontconfig/fontconfig.h>
#endif

namespace quillon {

FontConfigWarmUp::FontConfigWarmUp([[maybe_unused]] bool start)
{
#if !defined(_WIN32)
    if (start)
        loader_ = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Wait();
}

void FontConfigWarmUp::Wait()
{
    if (loader_.joinable())
        loader_.join();
}

} // namespace quillon
