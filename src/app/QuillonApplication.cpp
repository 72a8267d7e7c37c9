#include "app/QuillonApplication.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace quillon {

QuillonApplication::QuillonApplication(int& argc, char** argv, bool headless)
    : QApplication(argc, argv), headless_(headless)
{
}

bool QuillonApplication::IsHeadless() const
{
    return headless_;
}

bool QuillonApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}

void QuillonApplication::ReportError(const QString& text)
{
    // An error raised while the box is open (the box runs its own loop) must not open a box
    // over the box, and so on without end.
    if (headless_ || reporting_) {
        std::fprintf(stderr, "Quillon: %s\n", qPrintable(text));
        std::fflush(stderr);
        return;
    }
    reporting_ = true;
    QMessageBox::critical(nullptr, applicationDisplayName(), text);
    reporting_ = false;
}

} // namespace quillon
