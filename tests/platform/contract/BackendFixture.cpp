#include "BackendFixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace quillon::contract {

BackendState MachineStart()
{
    BackendState state;
    state.hostName = QStringLiteral("start-pc");
    state.workgroup = QStringLiteral("HOME");
    return state;
}

QStringList FieldOfEach(const QStringList& entries, QChar separator, int index)
{
    QStringList fields;
    for (const QString& entry : entries)
        fields << entry.section(separator, index, index);
    return fields;
}

BackendState BackendFixture::readWhen(const std::function<bool(const BackendState&)>& condition)
{
    QElapsedTimer timer;
    timer.start();
    BackendState state = read();
    while (!condition(state) && timer.elapsed() < 30000) {
        QThread::msleep(100);
        state = read();
    }
    return state;
}

} // namespace quillon::contract
