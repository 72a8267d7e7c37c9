#include "ui/widgets/ShrinkToFit.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr double kSmallestPointSize = 6.0;
constexpr double kStep = 0.5;

// Whether the control's text fits its width in the font made smaller by the given steps.
bool FitsAt(QWidget& control, QFont& font, double baseSize, int steps)
{
    font.setPointSizeF(baseSize - steps * kStep);
    control.setFont(font);
    return control.sizeHint().width() <= control.width();
}

} // namespace

void ShrinkToFit(QWidget& control)
{
    QFont font =
        control.parentWidget() != nullptr ? control.parentWidget()->font() : control.font();
    control.setFont(font);
    const int room = control.width();
    const int wanted = control.sizeHint().width();
    if (wanted <= room)
        return;
    const double baseSize = font.pointSizeF();
    const int mostSteps = static_cast<int>(std::floor((baseSize - kSmallestPointSize) / kStep));
    if (mostSteps < 1)
        return;
    // Every size tried loads the font anew, so start where the text alone would just fit and
    // walk from there; the check box's or radio button's mark does not shrink, so the guess is
    // seldom more than a step or two too large. The result is the largest size that fits, as
    // if every size had been tried from the top.
    const double guessSize = baseSize * room / wanted;
    int steps =
        std::clamp(static_cast<int>(std::ceil((baseSize - guessSize) / kStep)), 1, mostSteps);
    if (FitsAt(control, font, baseSize, steps)) {
        while (steps > 1 && FitsAt(control, font, baseSize, steps - 1))
            --steps;
        if (font.pointSizeF() != baseSize - steps * kStep)
            FitsAt(control, font, baseSize, steps);
        return;
    }
    // The first size that fits is the one left set; none: the smallest.
    while (steps < mostSteps && !FitsAt(control, font, baseSize, steps + 1))
        ++steps;
}

} // namespace quillon
