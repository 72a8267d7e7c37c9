#pragma once

#include "RecordingView.h"
#include "engine/Activation.h"
#include "platform/sim/SimPlatform.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace quillon {

inline const QString kAdapterId = QStringLiteral("{eth0}");

// One activation of profile "1" ("Office", adapter Device0 = {eth0}) on a simulated machine,
// watched through a RecordingView. settings.ini lives in a folder of its own.
class ActivationFixture : public testing::Test {
protected:
    ActivationFixture();

    // settings.ini with the profile's keys given as "key=value" lines.
    void WriteProfile(const QStringList& keys, bool silentMode = false);
    void Run(StartMode mode = StartMode::Normal);
    // The activation of `section`, with `trialSeconds`, as Run makes it.
    ActivationRequest Request(StartMode mode = StartMode::Normal) const;

    // The machine after the run.
    SimState After() const;
    QList<SimCall> CallsOf(const QString& method) const;
    // A file in the settings folder; returns its full path.
    QString CreateFile(const QString& relativePath) const;

    QTemporaryDir dir;
    QString settingsPath;
    SimState machine; // what the machine looks like before the run
    QString section = QStringLiteral("1");
    int trialSeconds = 0; // a trial from the command line
    ActivationState state;
    RecordingView view;
    std::unique_ptr<SimPlatform> sim;
};

// Arguments of a logged call as texts (lists joined with ","; null as "<omitted>").
QStringList ArgumentTexts(const SimCall& call);

} // namespace quillon
