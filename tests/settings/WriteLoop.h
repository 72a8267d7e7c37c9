#pragma once

#include <QByteArray>
#include <QString>

namespace quillon::test {

// What the write-loop helper writes in round `round`: a value long enough that a write takes a
// while, and that tells by itself whether it is whole.
inline QString LoopValue(int round)
{
    return QStringLiteral("round%1:").arg(round)
        + QString(20000, QLatin1Char(char('a' + round % 26)));
}

inline const QByteArray kLoopSection = "[Loop]\n";

} // namespace quillon::test
