#pragma once

namespace quillon {

// Exit statuses of a start, the same whether this process applied the profile or handed it to
// the Quillon already running: 0 and 1 say whether a group reported an error.
constexpr int kNoSuchProfileStatus = 2; // nothing applied: no such profile (or bad --try seconds)
constexpr int kRestoredStatus = 3; // --try: the settings from before came back
// A start that would only show windows (no -a, -as or --try) where there is no display.
constexpr int kNoDisplayStatus = 4;
constexpr int kNoAnswerStatus = 5; // the running Quillon did not answer, or went away
constexpr int kBusyStatus = 6; // nothing applied: the running Quillon is activating already
// The network check after the activation failed (on trial the settings from before came back).
constexpr int kNetworkCheckFailedStatus = 7;

// How long a later start waits for the running Quillon's first answer.
constexpr int kFirstAnswerBoundMs = 10000;

} // namespace quillon
