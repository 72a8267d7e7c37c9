#include "ui/widgets/ProfileTabBar.h"

#include <QHelpEvent>
#include <QToolTip>

namespace quillon {

ProfileTabBar::ProfileTabBar(QWidget* parent) : QTabBar(parent)
{
    // Some styles elide nothing by default, and a centred caption is then cut at both ends.
    setElideMode(Qt::ElideRight);
}

QSize ProfileTabBar::tabSizeHint(int index) const
{
    return {kTabWidth, QTabBar::tabSizeHint(index).height()};
}

QSize ProfileTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

bool ProfileTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        if (index >= 0 && tabToolTip(index).isEmpty()) {
            QToolTip::showText(help->globalPos(), tabText(index), this, tabRect(index));
            return true;
        }
    }
    return QTabBar::event(event);
}

} // namespace quillon
