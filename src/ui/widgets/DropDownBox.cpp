/*
 * Sizes a drop-down list to its widest item and announces each opening. The signal goes out before
 * the base class opens the list, so a directly connected slot can still fill it and call
 * WidenList.
 */
#include "ui/widgets/DropDownBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>

#include <algorithm>

namespace quillon {

namespace {

constexpr int kScrollBarWidth = 17;
constexpr int kDropDownMargin = 5;

} // namespace

int DropDownListWidth(const QList<int>& itemWidths, int visibleRows, int boxWidth)
{
    int width = itemWidths.isEmpty() ? 0 : *std::max_element(itemWidths.begin(), itemWidths.end());
    if (itemWidths.size() > visibleRows)
        width += kScrollBarWidth;
    // Items of 80 and 120 with one visible row and a box of 100 give 120 + 17 = 137, then 142; an
    // empty list gets the box width.
    return std::max(width, boxWidth - kDropDownMargin) + kDropDownMargin;
}

void DropDownBox::showPopup()
{
    emit listOpening();
    QComboBox::showPopup();
}

void DropDownBox::WidenList()
{
    QList<int> widths;
    const QFontMetrics metrics(window()->font());
    for (int i = 0; i < count(); ++i) {
        widths.append(metrics.horizontalAdvance(itemText(i)));
    }
    view()->setMinimumWidth(DropDownListWidth(widths, maxVisibleItems(), width()));
}

} // namespace quillon
