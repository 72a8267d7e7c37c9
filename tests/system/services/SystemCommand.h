#pragma once

#include "support/QStringPrinter.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a program to its end and keeps what it printed.
struct CommandResult {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

CommandResult
runCommand(const QStringList& argv, const QByteArray& input = {},
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The path of the probe program that calls the services (built beside the tests).
QString probePath();

// "key=value" lines of an output, as a map.
QMap<QString, QString> keyValues(const QByteArray& output);
