#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quillon {

// Runs the GLib main context until `done` holds; false when `bound` passed first. Qt's event
// dispatcher on Linux is GLib's (QEventDispatcherGlib) and runs the same default context, so
// while this waits the windows repaint and the progress dialog's button still works.
bool RunContextUntil(GMainContext* context, const std::function<bool()>& done,
                     std::chrono::milliseconds bound);

// The answer of one asynchronous GIO call. Pass callback() and userData() to the call, then
// wait(); a call that does not answer within the bound is cancelled. The state outlives this
// object, so a late answer after the cancellation finds its place.
class AsyncAnswer {
public:
    explicit AsyncAnswer(GMainContext* context);
    ~AsyncAnswer();
    AsyncAnswer(const AsyncAnswer&) = delete;
    AsyncAnswer& operator=(const AsyncAnswer&) = delete;

    GCancellable* cancellable() const;
    static GAsyncReadyCallback callback();
    gpointer userData();
    // The call's result, nullptr when it did not answer within the bound.
    GAsyncResult* wait(std::chrono::milliseconds bound);

private:
    struct State;
    GMainContext* context_;
    std::shared_ptr<State> state_;
};

} // namespace quillon
