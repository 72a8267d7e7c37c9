#pragma once

#include "app/InstanceMessages.h"

#include <QDeadlineTimer>
#include <QString>
#include <cstdio>
#include <optional>

namespace quillon {

// A later start's side of the single-instance channel: sends the request to the first instance
// and prints its answer as the headless form prints its own (result lines to out, messages to
// err; with --json the document to out and the lines to err). Returns the exit status the first
// instance gave, or kNoAnswerStatus with a message when it gave no first answer before
// `firstAnswer` expired or went away before the end; nullopt, printing nothing, when nobody listens
// on the channel (yet).
std::optional<int> HandOver(const QString& serverName, const InstanceRequest& request,
                            const QDeadlineTimer& firstAnswer, std::FILE* out, std::FILE* err);

} // namespace quillon
