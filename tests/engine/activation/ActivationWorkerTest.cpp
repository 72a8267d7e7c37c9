/*
 * Checks that an activation is queued and runs later on the thread that processes Qt events, that
 * another start is refused until the first has ended, and that the worker object deletes itself.
 * The tests start an activation, process events until state.Running goes false, and only then read
 * what the view recorded.
 */
#include "engine/ActivationWorker.h"
#include "ActivationFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

namespace quillon {
namespace {

class ActivationWorkerTest : public ActivationFixture {
protected:
    void ProcessEventsUntilDone()
    {
        // The limit turns a hang into failed expectations instead of an endless loop.
        QDeadlineTimer deadline(30'000);
        while (state.Running && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

TEST_F(ActivationWorkerTest, RunsTheActivationOnTheUIThreadAsOneTask)
{
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    sim = std::make_unique<SimPlatform>(machine);
    Qt::HANDLE runOn = nullptr;
    // The hook runs inside the activation, so the thread it notes is the one doing the work.
    view.DoAfter("button Cancel", [&] { runOn = QThread::currentThreadId(); });
    ASSERT_TRUE(StartActivationWorker(*sim, view, state, Request()));
    EXPECT_TRUE(view.calls().isEmpty()); // taken up only when events are processed
    ProcessEventsUntilDone();
    EXPECT_EQ(runOn, QThread::currentThreadId());
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "OK green");
    EXPECT_TRUE(view.calls().endsWith("status Done"));
}

TEST_F(ActivationWorkerTest, SecondRequestWhileOneRunsIsRefusedAndChangesNothing)
{
    WriteProfile({"chkDNS=1", "DNSradio=0"});
    sim = std::make_unique<SimPlatform>(machine);
    bool secondAccepted = true;
    // Fires in the middle of the DNS group. The section changes first, so an accepted second
    // request would show up as another caption.
    view.DoAfter("result lblDNSResult ...", [&] {
        section = QStringLiteral("4");
        secondAccepted = StartActivationWorker(*sim, view, state, Request());
    });
    ASSERT_TRUE(StartActivationWorker(*sim, view, state, Request()));
    // A refused request before the hand-over does not change the profile either.
    section = QStringLiteral("3");
    EXPECT_FALSE(StartActivationWorker(*sim, view, state, Request()));
    ProcessEventsUntilDone();
    EXPECT_FALSE(secondAccepted);
    EXPECT_EQ(view.callsStartingWith("caption"), QStringList{"caption Office"});
    EXPECT_EQ(view.callsStartingWith("button Cancel").size(), 1);
    EXPECT_EQ(CallsOf("SetDNSServerSearchOrder").size(), 1);
    EXPECT_FALSE(state.Running);
    section = QStringLiteral("1");
    // Running is false again, so a new start is accepted. It is run to its end because it works on
    // this test's sim, view and state.
    EXPECT_TRUE(StartActivationWorker(*sim, view, state, Request()));
    ProcessEventsUntilDone();
}

TEST_F(ActivationWorkerTest, WorkerFreesItselfWhenItHasEnded)
{
    bool ran = false;
    // Construction alone gets the task run once events are processed. QPointer turns null when the
    // object is destroyed, which ends the loop.
    QPointer<ActivationWorker> worker = new ActivationWorker([&] { ran = true; });
    QDeadlineTimer deadline(30'000);
    while (worker && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(worker.isNull());
}

} // namespace
} // namespace quillon
