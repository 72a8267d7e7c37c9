#pragma once

#include <thread>

namespace quillon {

// Loads the system's font configuration on a thread of its own while the application object
// connects to the display. Reading the configuration files is the largest single step before
// the first window can be built, and nothing else needs it before the first caption is measured;
// the toolkit then finds it loaded. Does nothing where the toolkit takes its fonts from
// elsewhere (Windows).
class FontConfigWarmUp {
public:
    // Starts loading when asked to.
    explicit FontConfigWarmUp(bool start);
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Waits until the configuration is loaded: before the first font is looked up (a lookup
    // meanwhile would load a second configuration), and before the application object is
    // destroyed, since that unloads it.
    void Wait();

private:
    std::thread loader_;
};

} // namespace quillon
