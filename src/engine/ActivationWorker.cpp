/*
 * Passes an activation through a short-lived thread to the UI thread and refuses a second one
 * while Running is set.
 */
#include "engine/ActivationWorker.h"

#include "engine/Activation.h"

#include <QCoreApplication>

namespace quillon {

ActivationWorker::ActivationWorker(std::function<void()> task) : task_(std::move(task))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void ActivationWorker::run()
{
    // The UI thread takes the task up the next time it processes events.
    QMetaObject::invokeMethod(QCoreApplication::instance(), task_, Qt::BlockingQueuedConnection);
}

bool StartActivationWorker(Platform& platform, ActivationView& view, ActivationState& state,
                           const ActivationRequest& request)
{
    if (state.Running)
        return false;
    state.Running = true;
    // The request is copied because the task runs after this function returns; platform, view and
    // state are held by reference and must outlive it.
    new ActivationWorker(
        [&platform, &view, &state, request] { RunActivation(platform, view, state, request); });
    return true;
}

} // namespace quillon
