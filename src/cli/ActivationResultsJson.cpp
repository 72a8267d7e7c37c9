/*
 * Stands between an activation and the view that displays it. Calls that settle a group are
 * recorded first and then forwarded; the others are only forwarded. Document builds the JSON from
 * what has been recorded up to that moment, so it belongs after the last group has settled.
 * Started does not clear the records, so a second run through the same object would mix with the
 * first.
 */
#include "cli/ActivationResultsJson.h"

#include "engine/ResultTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace quillon {

// Readers of the JSON match on these names. kComparedGroups in LiveComparison.cpp spells the
// groups it shares the same way, so change both together.
QString ResultRowName(ResultRow row)
{
    switch (row) {
    case ResultRow::IP:
        return QStringLiteral("addresses");
    case ResultRow::Gateway:
        return QStringLiteral("gateways");
    case ResultRow::IPv6:
        return QStringLiteral("ipv6");
    case ResultRow::DNS:
        return QStringLiteral("dnsServers");
    case ResultRow::Computername:
        return QStringLiteral("computerName");
    case ResultRow::Workgroup:
        return QStringLiteral("workgroup");
    case ResultRow::DNSDomain:
        return QStringLiteral("dnsDomain");
    case ResultRow::WINS:
        return QStringLiteral("winsServers");
    case ResultRow::Printer:
        return QStringLiteral("printer");
    case ResultRow::Script:
        return QStringLiteral("scripts");
    case ResultRow::NetworkCheck:
        return QStringLiteral("networkCheck");
    case ResultRow::Proxy:
        return QStringLiteral("proxy");
    }
    // Reached only by a value without a case; Document then writes an empty group name.
    return {};
}

ActivationResultsJson::ActivationResultsJson(ActivationView& shown) : shown_(shown)
{
}

void ActivationResultsJson::Record(ResultRow row, const QString& word, StepCode code)
{
    const auto same = std::find_if(outcomes_.begin(), outcomes_.end(),
                                   [row](const Outcome& o) { return o.row == row; });
    // The number goes into the JSON as it is, so renumbering StepCode changes the output.
    const Outcome outcome{row, word, static_cast<int>(code)};
    // A repeated row is replaced in place: DNS, Printer, then DNS again leaves two entries, DNS
    // first with its new word.
    if (same == outcomes_.end())
        outcomes_.append(outcome);
    else
        *same = outcome;
}

void ActivationResultsJson::Started()
{
    shown_.Started();
}

void ActivationResultsJson::ProfileRead(const QString& name)
{
    shown_.ProfileRead(name);
}

void ActivationResultsJson::GroupStarted(ResultRow row)
{
    shown_.GroupStarted(row);
}

void ActivationResultsJson::GroupDone(ResultRow row, StepCode code, const QString& reason)
{
    Record(row, RowResultFor(row, code, reason).word.text, code);
    shown_.GroupDone(row, code, reason);
}

void ActivationResultsJson::GroupDoneAs(ResultRow row, StepCode code, const QString& account)
{
    Record(row, RowResultAs(code, account).word.text, code);
    shown_.GroupDoneAs(row, code, account);
}

void ActivationResultsJson::GroupFailed(ResultRow row, const QString& text)
{
    Record(row, text, StepCode::Failed);
    shown_.GroupFailed(row, text);
}

void ActivationResultsJson::GroupWaiting(ResultRow row, const QString& text)
{
    // Waiting settles nothing, so a group that gets no further is missing from the results.
    shown_.GroupWaiting(row, text);
}

void ActivationResultsJson::GroupRestored(ResultRow row, bool restored, const QString& difference)
{
    // Replaces the activation's outcome, so a group that failed and was then restored reads Done;
    // the difference goes only to the view.
    Record(row, RestoredWord(restored).text, restored ? StepCode::Done : StepCode::Failed);
    shown_.GroupRestored(row, restored, difference);
}

void ActivationResultsJson::Cancelled()
{
    shown_.Cancelled();
}

void ActivationResultsJson::Finished(const ActivationOutcome& outcome)
{
    shown_.Finished(outcome);
}

void ActivationResultsJson::ShowMessage(const QString& text)
{
    shown_.ShowMessage(text);
}

KeepAnswer ActivationResultsJson::AskToKeep(int seconds)
{
    return shown_.AskToKeep(seconds);
}

QByteArray ActivationResultsJson::Document(const QString& profile, int status) const
{
    QJsonArray results;
    for (const Outcome& outcome : outcomes_)
        results.append(QJsonObject{{QStringLiteral("group"), ResultRowName(outcome.row)},
                                   {QStringLiteral("word"), outcome.word},
                                   {QStringLiteral("code"), outcome.code}});
    // QJsonObject sorts its keys, so each result is written as code, group, word.
    return QJsonDocument(QJsonObject{{QStringLiteral("profile"), profile},
                                     {QStringLiteral("results"), results},
                                     {QStringLiteral("status"), status}})
        .toJson(QJsonDocument::Indented);
}

} // namespace quillon
