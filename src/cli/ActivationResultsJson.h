#pragma once

#include "engine/ActivationView.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quillon {

// -as N --json and --try N --json: passes everything on to the view that shows it, and keeps
// each group's final word for one JSON document at the end (docs/quillon-json.schema.json).
class ActivationResultsJson : public ActivationView {
public:
    explicit ActivationResultsJson(ActivationView& shown);

    void SetCaption(const QString& caption) override;
    void SetButtonText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetResult(ResultRow row, const QString& text, ResultColour colour) override;
    void NoteResultCode(ResultRow row, int code) override;
    void SetResultText(ResultRow row, const QString& text) override;
    void SetResultToolTip(ResultRow row, const QString& tip) override;
    void ShowMessage(const QString& text) override;
    void ProcessPendingEvents() override;
    KeepAnswer AskToKeep(int seconds) override;
    void Close() override;
    void EndProgram() override;

    // The document: the profile as given, each group's result, the exit status.
    QByteArray Document(const QString& profile, int status) const;

private:
    struct Outcome {
        ResultRow row;
        QString word;
        int code;
    };

    ActivationView& shown_;
    QList<Outcome> outcomes_;
    std::optional<int> notedCode_;
};

// The stable name of a result row in the machine-readable output.
QString ResultRowName(ResultRow row);

} // namespace quillon
