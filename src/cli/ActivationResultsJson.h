#pragma once

#include "engine/ActivationView.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillon {

// -as N --json and --try N --json: passes everything on to the view that shows it, and keeps
// each group's final word for one JSON document at the end (docs/quillon-json.schema.json).
class ActivationResultsJson : public ActivationView {
public:
    explicit ActivationResultsJson(ActivationView& shown);

    void Started() override;
    void ProfileRead(const QString& name) override;
    void GroupStarted(ResultRow row) override;
    void GroupDone(ResultRow row, StepCode code, const QString& reason) override;
    void GroupDoneAs(ResultRow row, StepCode code, const QString& account) override;
    void GroupFailed(ResultRow row, const QString& text) override;
    void GroupWaiting(ResultRow row, const QString& text) override;
    void GroupRestored(ResultRow row, bool restored, const QString& difference) override;
    void Cancelled() override;
    void Finished(const ActivationOutcome& outcome) override;
    void ShowMessage(const QString& text) override;
    KeepAnswer AskToKeep(int seconds) override;

    // The document: the profile as given, each group's result, the exit status.
    QByteArray Document(const QString& profile, int status) const;

private:
    struct Outcome {
        ResultRow row;
        QString word;
        int code;
    };

    // A group's last word is the one that counts (a restore follows the activation's).
    void Record(ResultRow row, const QString& word, StepCode code);

    ActivationView& shown_;
    QList<Outcome> outcomes_;
};

// The stable name of a result row in the machine-readable output.
QString ResultRowName(ResultRow row);

} // namespace quillon
