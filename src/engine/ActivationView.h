#pragma once

#include <QString>

namespace quillon {

enum class ResultColour { WindowText, Green, Red };

// What the activation needs of the progress dialog. Result lines are addressed by the names of
// the dialog's result labels: lblIPResult, lblGatewayResult, lblDNSResult,
// lblComputernameResult, lblWorkgroupResult, lblDNSDomainResult, lblWINSResult,
// lblPrinterResult, lblScriptResult.
class ActivationView {
public:
    virtual ~ActivationView() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetButtonText(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetResult(const QString& line, const QString& text, ResultColour colour) = 0;
    // Text only, the colour stays (the script pause's waiting text).
    virtual void SetResultText(const QString& line, const QString& text) = 0;
    virtual void SetResultToolTip(const QString& line, const QString& tip) = 0;
    // A plain modal message box with an OK button; returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ProcessPendingEvents() = 0;
    virtual void Close() = 0;
    // Ends the program (the silent command-line activation after an error-free run).
    virtual void EndProgram() = 0;
};

} // namespace quillon
