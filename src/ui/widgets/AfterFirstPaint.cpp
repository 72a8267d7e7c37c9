/*
 * Holds work back until a window has painted once or a second has passed. A helper owned by the
 * window filters its events, runs the work and deletes itself. If the window is destroyed first,
 * the helper and its timers go too and the work is not run.
 */
#include "ui/widgets/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace quillon {

namespace {

constexpr int kLongestWaitMs = 1000;

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work)
        : QObject(&window), window_(window), work_(std::move(work))
    {
        window.installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // Queued, so that the paint itself is done first.
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        // False lets the event go on to the window, which still has to paint.
        return false;
    }

private:
    void Run()
    {
        // Both the paint and the time limit can lead here; the emptied work_ makes the later call
        // do nothing.
        if (!work_)
            return;
        // A local copy stays valid even if the work destroys this object.
        const std::function<void()> work = std::move(work_);
        work_ = nullptr;
        deleteLater();
        work();
    }

    QWidget& window_;
    std::function<void()> work_;
};

} // namespace

void RunAfterFirstPaint(QWidget& window, std::function<void()> work)
{
    new FirstPaintWatch(window, std::move(work));
}

} // namespace quillon
