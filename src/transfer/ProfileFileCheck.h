#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillon {

// What is wrong with a profile file: the line (from 1; 0 for the file as a whole) and why.
struct ProfileFileProblem {
    int line = 0;
    QString reason;
};

// A profile file passes when it is UTF-8 text of sections [Quillon] (Format=1), [Adapter] and
// [Profile] holding only the keys a profile has, each once, each value of its type: booleans
// 0 or 1, addresses and masks in dotted form, names a machine accepts, pauses in seconds. Being
// stricter than settings.ini on purpose: a file from elsewhere is checked before anything of it
// is stored. The first problem found, in file order.
std::optional<ProfileFileProblem> CheckProfileFile(const QByteArray& contents);

} // namespace quillon
