#include "ui/widgets/CaptionRoom.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>

namespace quillon {

int CaptionWidth(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        // A push button's own hint adds the style's minimum width, which a short caption that
        // the window's design sizes smaller does not need.
        static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
        const QString shown = button->text().remove(mnemonic);
        const QStyle* style = button->style();
        return button->fontMetrics().horizontalAdvance(shown)
            + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    return control.sizeHint().width();
}

int WidenToCaption(QWidget& control)
{
    const int needed = CaptionWidth(control);
    if (needed > control.width())
        control.resize(needed, control.height());
    return control.width();
}

int WrappedHeight(const QLabel& label, int minimumHeight)
{
    return std::max(minimumHeight, label.heightForWidth(label.width()));
}

} // namespace quillon
