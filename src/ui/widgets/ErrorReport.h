#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace quillon {

// The program's error report for a command that failed: one message box with the error's text;
// the window goes on.
void ShowErrorReport(QWidget* parent, const QString& text);

// Runs a command and reports what it throws, so no error unwinds through the toolkit.
template<typename Command> void Reported(QWidget* parent, Command&& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorReport(parent, QString::fromUtf8(error.what()));
    }
}

} // namespace quillon
