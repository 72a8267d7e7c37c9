/*
 * Fixes the width of each tab and leaves the height to QTabBar.
 */
#include "ui/widgets/ProfileTabBar.h"

namespace quillon {

QSize ProfileTabBar::tabSizeHint(int index) const
{
    return {kTabWidth, QTabBar::tabSizeHint(index).height()};
}

QSize ProfileTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

} // namespace quillon
