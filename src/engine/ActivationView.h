#pragma once

#include <QString>

namespace quillon {

enum class ResultColour { WindowText, Green, Red };

// The names of the progress dialog's result labels, by which the activation addresses its lines.
namespace ResultLine {
inline const QString IP = QStringLiteral("lblIPResult");
inline const QString Gateway = QStringLiteral("lblGatewayResult");
inline const QString DNS = QStringLiteral("lblDNSResult");
inline const QString Computername = QStringLiteral("lblComputernameResult");
inline const QString Workgroup = QStringLiteral("lblWorkgroupResult");
inline const QString DNSDomain = QStringLiteral("lblDNSDomainResult");
inline const QString WINS = QStringLiteral("lblWINSResult");
inline const QString Printer = QStringLiteral("lblPrinterResult");
inline const QString Script = QStringLiteral("lblScriptResult");
} // namespace ResultLine

// What the activation needs of the progress dialog. Result lines are addressed by the names of
// the dialog's result labels (ResultLine above).
class ActivationView {
public:
    virtual ~ActivationView() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetButtonText(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetResult(const QString& line, const QString& text, ResultColour colour) = 0;
    // Text only, the colour stays (the script pause's waiting text).
    virtual void SetResultText(const QString& line, const QString& text) = 0;
    // Why a step failed, when an error stopped the activation there.
    virtual void SetResultToolTip(const QString& line, const QString& tip) = 0;
    // A plain modal message box with an OK button; returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual void Close() = 0;
    // Ends the program (the silent command-line activation after an error-free run).
    virtual void EndProgram() = 0;
};

} // namespace quillon
