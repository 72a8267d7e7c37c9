/*
 * Turns an asynchronous GIO call into a wait with a bound, by iterating a GLib main context until
 * the answer or a timer comes. The callback and the waiting AsyncAnswer each hold the State
 * through a shared_ptr of their own, so either may go first.
 */
#include "platform/networkmanager/GlibWait.h"

namespace quillon {

namespace {

// How long a cancelled call may take to deliver its cancellation.
constexpr std::chrono::milliseconds kCancelBound{2000};

gboolean MarkExpired(gpointer expired)
{
    *static_cast<bool*>(expired) = true;
    return G_SOURCE_REMOVE;
}

} // namespace

bool RunContextUntil(GMainContext* context, const std::function<bool()>& done,
                     std::chrono::milliseconds bound)
{
    bool expired = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(bound.count()));
    g_source_set_callback(timer, MarkExpired, &expired, nullptr);
    g_source_attach(timer, context);
    // Each iteration blocks until some source is ready; the timer on the same context ends the
    // wait when nothing else happens.
    while (!done() && !expired)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    // Asked once more, so an answer that came in the same iteration as the timeout still counts.
    return done();
}

struct AsyncAnswer::State {
    GCancellable* cancellable = g_cancellable_new();
    GAsyncResult* result = nullptr;
    ~State()
    {
        if (result)
            g_object_unref(result);
        g_object_unref(cancellable);
    }
};

AsyncAnswer::AsyncAnswer(GMainContext* context)
    : context_(context), state_(std::make_shared<State>())
{
}

AsyncAnswer::~AsyncAnswer() = default;

GCancellable* AsyncAnswer::cancellable() const
{
    return state_->cancellable;
}

GAsyncReadyCallback AsyncAnswer::callback()
{
    return [](GObject*, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<std::shared_ptr<State>*>(data);
        (*state)->result = G_ASYNC_RESULT(g_object_ref(result));
        delete state;
    };
}

gpointer AsyncAnswer::userData()
{
    // Deleted by callback(), so each pointer returned here belongs to exactly one call.
    return new std::shared_ptr<State>(state_);
}

GAsyncResult* AsyncAnswer::wait(std::chrono::milliseconds bound)
{
    const auto answered = [this] { return state_->result != nullptr; };
    if (RunContextUntil(context_, answered, bound))
        return state_->result;
    g_cancellable_cancel(state_->cancellable);
    // An answer that still arrives here is dropped: the caller gets nullptr once its bound has
    // passed.
    RunContextUntil(context_, answered, kCancelBound);
    return nullptr;
}

} // namespace quillon
