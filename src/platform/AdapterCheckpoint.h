#pragma once

namespace quillon {

// An adapter's network state as its configuration service keeps it (NetworkManager's
// checkpoint): the service itself puts it back once the rollback time has passed unless it is
// kept, so the old state returns even when this program is gone. Dropped undecided, it is let
// go as if kept: nothing was changed yet, or the activation broke off and no answer came.
class AdapterCheckpoint {
public:
    virtual ~AdapterCheckpoint() = default;
    // The service rolls back by itself that many seconds from now; a refusal is only logged,
    // the time set before still stands.
    virtual void RollBackAfter(int seconds) = 0;
    // The changes stay. Throws PlatformError when the service refuses or does not answer: it
    // would then roll back at its time after all.
    virtual void Keep() = 0;
    // Puts the adapter's state back now and waits until the adapter has settled in it. False
    // when the service could not (its answer is logged); the caller reads the state back.
    virtual bool RollBack() = 0;
};

} // namespace quillon
