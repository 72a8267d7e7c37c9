/*
 * Lowers a control's font in half-point steps until its size hint fits its width or the next step
 * would fall below 6 points.
 */
#include "ui/main/ShrinkToFit.h"

#include <QWidget>

namespace quillon {

namespace {

constexpr double kSmallestPointSize = 6.0;
constexpr double kStep = 0.5;

} // namespace

void ShrinkToFit(QWidget& control)
{
    // Starting from the parent's font undoes the shrinking of an earlier call.
    QFont font = control.parentWidget() != nullptr ? control.parentWidget()->font() : control.font();
    control.setFont(font);
    while (control.sizeHint().width() > control.width()
           && font.pointSizeF() - kStep >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - kStep);
        control.setFont(font);
    }
}

} // namespace quillon
