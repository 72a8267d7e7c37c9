#pragma once

namespace quillon {

// Exit statuses of a start with -a or -as, the same whether this process applied the profile or
// handed it to the Quillon already running: 0 and 1 say whether a group reported an error.
// (3 is kRestoredStatus, Startup.h; 4 kNoDisplayStatus, CommandLineAnswers.h.)
constexpr int kNoSuchProfileStatus = 2; // nothing applied: no such profile
constexpr int kNoAnswerStatus = 5; // the running Quillon did not answer, or went away
constexpr int kBusyStatus = 6; // nothing applied: the running Quillon is activating already

// How long a later start waits for the running Quillon's first answer.
constexpr int kFirstAnswerBoundMs = 10000;

} // namespace quillon
