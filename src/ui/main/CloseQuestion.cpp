/*
 * Asks a modal question with two buttons and reports whether the first, which is also the default,
 * was clicked.
 */
#include "ui/main/CloseQuestion.h"

#include "lang/LangText.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillon {

bool AskMinimizeOrExit(QWidget* parent)
{
    const QString lineBreak = QStringLiteral("\n\r");
    QMessageBox box(QMessageBox::Question, LangText(215),
                    LangText(216) + lineBreak + LangText(217) + lineBreak + LangText(218),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* minimize = box.addButton(LangText(220), QMessageBox::YesRole);
    // As the only button with NoRole and with no reject button present, this one also answers
    // Escape, which therefore returns false.
    box.addButton(LangText(221), QMessageBox::NoRole);
    box.setDefaultButton(minimize);
    box.exec();
    return box.clickedButton() == minimize;
}

} // namespace quillon
