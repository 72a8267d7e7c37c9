/*
 * Runs commands for the tests and takes their output apart. The input is written and the channel
 * closed before the wait, so a program that reads to the end of its input can finish.
 */
#include "SystemCommand.h"

#include <QMap>
#include <QProcess>

CommandResult runCommand(const QStringList& argv, const QByteArray& input,
                         const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(argv.front(), argv.mid(1));
    CommandResult result;
    // The default result stays: exit code -1 and no output.
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

QString probePath()
{
    return QStringLiteral(QUILLON_SERVICES_PROBE);
}

QMap<QString, QString> keyValues(const QByteArray& output)
{
    QMap<QString, QString> values;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Splits at the first "=", so a value may contain more of them. Lines without a key are
        // dropped, and a repeated key keeps its last value.
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)),
                          QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}
