/*
 * Shows the error in a modal box and returns once it is closed.
 */
#include "ui/widgets/ErrorReport.h"

#include <QMessageBox>

namespace quillon {

void ShowErrorReport(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QStringLiteral("Quillon"), text);
}

} // namespace quillon
