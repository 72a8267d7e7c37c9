#pragma once

#include <QApplication>
#include <QString>

namespace quillon {

// The application object with the program's general error report: an error that no handler
// caught is shown in one message box with its text, and the program goes on. Without a screen
// the text goes to the error stream instead, since nobody could close the box.
class QuillonApplication : public QApplication {
    Q_OBJECT
public:
    QuillonApplication(int& argc, char** argv, bool headless);

    bool notify(QObject* receiver, QEvent* event) override;

    bool IsHeadless() const;
    void ReportError(const QString& text);

private:
    bool headless_;
    bool reporting_ = false;
};

} // namespace quillon
