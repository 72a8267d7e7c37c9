#include "cli/ActivationResultsJson.h"

#include "engine/ResultTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace quillon {

namespace {

const QString kUnderWayMarker = QStringLiteral("...");

} // namespace

QString ResultRowName(ResultRow row)
{
    switch (row) {
    case ResultRow::IP:
        return QStringLiteral("addresses");
    case ResultRow::Gateway:
        return QStringLiteral("gateways");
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
    }
    return {};
}

ActivationResultsJson::ActivationResultsJson(ActivationView& shown) : shown_(shown)
{
}

void ActivationResultsJson::SetCaption(const QString& caption)
{
    shown_.SetCaption(caption);
}

void ActivationResultsJson::SetButtonText(const QString& text)
{
    shown_.SetButtonText(text);
}

void ActivationResultsJson::SetStatusText(const QString& text)
{
    shown_.SetStatusText(text);
}

void ActivationResultsJson::SetResult(ResultRow row, const QString& text, ResultColour colour)
{
    if (text != kUnderWayMarker) {
        const int code =
            notedCode_.value_or(colour == ResultColour::Red ? static_cast<int>(StepCode::Failed)
                                                            : static_cast<int>(StepCode::Done));
        const auto same = std::find_if(outcomes_.begin(), outcomes_.end(),
                                       [row](const Outcome& o) { return o.row == row; });
        if (same == outcomes_.end())
            outcomes_.append({row, text, code});
        else
            *same = {row, text, code};
    }
    notedCode_.reset();
    shown_.SetResult(row, text, colour);
}

void ActivationResultsJson::NoteResultCode(ResultRow /*row*/, int code)
{
    notedCode_ = code;
}

void ActivationResultsJson::SetResultText(ResultRow row, const QString& text)
{
    shown_.SetResultText(row, text);
}

void ActivationResultsJson::SetResultToolTip(ResultRow row, const QString& tip)
{
    shown_.SetResultToolTip(row, tip);
}

void ActivationResultsJson::ShowMessage(const QString& text)
{
    shown_.ShowMessage(text);
}

void ActivationResultsJson::ProcessPendingEvents()
{
    shown_.ProcessPendingEvents();
}

KeepAnswer ActivationResultsJson::AskToKeep(int seconds)
{
    return shown_.AskToKeep(seconds);
}

void ActivationResultsJson::Close()
{
    shown_.Close();
}

void ActivationResultsJson::EndProgram()
{
    shown_.EndProgram();
}

QByteArray ActivationResultsJson::Document(const QString& profile, int status) const
{
    QJsonArray results;
    for (const Outcome& outcome : outcomes_)
        results.append(QJsonObject{{QStringLiteral("group"), ResultRowName(outcome.row)},
                                   {QStringLiteral("word"), outcome.word},
                                   {QStringLiteral("code"), outcome.code}});
    return QJsonDocument(QJsonObject{{QStringLiteral("profile"), profile},
                                     {QStringLiteral("results"), results},
                                     {QStringLiteral("status"), status}})
        .toJson(QJsonDocument::Indented);
}

} // namespace quillon
