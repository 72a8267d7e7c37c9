#pragma once

#include <QThread>
#include <functional>

namespace quillon {

// The activation's worker: it only hands its task to the UI thread, waits for it there and
// ends. Starts when made and frees itself when it has ended.
class ActivationWorker : public QThread {
    Q_OBJECT

public:
    explicit ActivationWorker(std::function<void()> task);

protected:
    void run() override;

private:
    std::function<void()> task_;
};

} // namespace quillon
