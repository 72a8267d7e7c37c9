#include "ui/widgets/CaptionRoom.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace quillon {

namespace {

// The caption as drawn: "&x" underlines x and "&&" shows one "&".
QString WithoutMnemonics(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        shown.append(caption[i]);
    }
    return shown;
}

} // namespace

int CaptionWidth(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        // A push button's own hint adds the style's minimum width, which a short caption that
        // the window's design sizes smaller does not need.
        const QString shown = WithoutMnemonics(button->text());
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
