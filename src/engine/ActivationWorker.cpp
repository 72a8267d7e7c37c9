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

bool StartActivationWorker(Platform& platform, ActivationView& view, const QString& settingsPath,
                           StartMode mode)
{
    ActivationState& state = TheActivationState();
    if (state.Running)
        return false;
    state.Running = true;
    // The profile asked for now, whatever a refused request writes into the state meanwhile.
    const QString profile = state.ProfileToActivate;
    new ActivationWorker([&platform, &view, settingsPath, mode, profile] {
        TheActivationState().ProfileToActivate = profile;
        RunActivation(platform, view, settingsPath, mode);
    });
    return true;
}

} // namespace quillon
