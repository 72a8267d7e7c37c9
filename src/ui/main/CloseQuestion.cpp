/*
 * Shows a modal question with a minimise and an exit button and returns which way the user
 * decided.
 */
#include "ui/main/CloseQuestion.h"

#include "lang/LangText.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillon {

bool AskMinimizeOrExit(QWidget* parent)
{
    const QString lineBreak = QStringLiteral("\n\r");
    QMessageBox box(QMessageBox::Question, LangText(Text::MinimiseOrExit),
                    LangText(Text::CloseClicked) + lineBreak + LangText(Text::ExitOrMinimise)
                        + lineBreak + LangText(Text::ChangeableInInfo),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* minimize = box.addButton(LangText(Text::MinimiseButton), QMessageBox::YesRole);
    box.addButton(LangText(Text::ExitButton), QMessageBox::NoRole);
    box.setDefaultButton(minimize);
    box.exec();
    // Minimise is the default button, so Enter returns true. Escape counts as a click on the only
    // NoRole button, so dismissing the box returns false, the same as Exit.
    return box.clickedButton() == minimize;
}

} // namespace quillon
