#include "RecordingView.h"

#include "engine/Activation.h"

#include <QCoreApplication>

namespace quillon {

namespace {

QString ColourName(ResultColour colour)
{
    switch (colour) {
    case ResultColour::Green:
        return QStringLiteral("green");
    case ResultColour::Red:
        return QStringLiteral("red");
    case ResultColour::WindowText:
        break;
    }
    return QStringLiteral("window");
}

} // namespace

QString LabelName(ResultRow row)
{
    static const char* const names[] = {
        "lblIPResult",        "lblGatewayResult",      "lblDNSResult",  "lblComputernameResult",
        "lblWorkgroupResult", "lblDNSDomainResult",    "lblWINSResult", "lblPrinterResult",
        "lblScriptResult",    "lblNetworkCheckResult",
    };
    return QString::fromLatin1(names[static_cast<int>(row)]);
}

RecordingView::RecordingView(ActivationState& state) : state_(state)
{
}

void RecordingView::SetCaption(const QString& caption)
{
    record("caption " + caption);
}
void RecordingView::SetButtonText(const QString& text)
{
    record("button " + text);
}
void RecordingView::SetStatusText(const QString& text)
{
    record("status " + text);
}

void RecordingView::SetResult(ResultRow row, const QString& text, ResultColour colour)
{
    record("result " + LabelName(row) + " " + text + " " + ColourName(colour));
}

void RecordingView::SetResultText(ResultRow row, const QString& text)
{
    record("text " + LabelName(row) + " " + text);
}

void RecordingView::SetResultToolTip(ResultRow row, const QString& tip)
{
    record("tip " + LabelName(row) + " " + tip);
}

void RecordingView::ShowMessage(const QString& text)
{
    record("message " + text);
}

void RecordingView::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

KeepAnswer RecordingView::AskToKeep(int seconds)
{
    record(QStringLiteral("ask %1").arg(seconds));
    return keepAnswer_;
}

void RecordingView::Close()
{
    record(QStringLiteral("close"));
}
void RecordingView::EndProgram()
{
    record(QStringLiteral("end"));
}

void RecordingView::PressButtonAfter(const QString& call)
{
    DoAfter(call, [this] { PressButton(); });
}

void RecordingView::DoAfter(const QString& call, std::function<void()> action)
{
    trigger_ = call;
    action_ = std::move(action);
}

void RecordingView::PressButton()
{
    if (state_.StopFlag)
        Close();
    else
        state_.StopFlag = true;
}

void RecordingView::Reset()
{
    calls_.clear();
    trigger_.clear();
    action_ = nullptr;
}

QStringList RecordingView::callsStartingWith(const QString& prefix) const
{
    QStringList matching;
    for (const QString& call : calls_)
        if (call.startsWith(prefix))
            matching.append(call);
    return matching;
}

QString RecordingView::lastResult(ResultRow row) const
{
    const QString prefix = "result " + LabelName(row) + " ";
    const QStringList results = callsStartingWith(prefix);
    return results.isEmpty() ? QString() : results.last().mid(prefix.size());
}

void RecordingView::record(const QString& call)
{
    calls_.append(call);
    if (action_ && call.startsWith(trigger_)) {
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        action();
    }
}

} // namespace quillon
