#pragma once

#include <thread>

namespace quillon {

// Loads the system's font configuration on a thread of its own while the application object
// connects to the display and the main window is built. Reading the configuration files is the
// largest single step before the first window can be measured, and nothing else waits on it
// until the first caption is; the toolkit then finds it loaded. Does nothing where the toolkit
// takes its fonts from elsewhere (Windows).
class FontConfigWarmUp {
public:
    // Starts loading when asked to.
    explicit FontConfigWarmUp(bool start);
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Waits until the configuration is loaded; the application object must not be destroyed
    // before, since it unloads the configuration.
    void Wait();

private:
    std::thread loader_;
};

} // namespace quillon
