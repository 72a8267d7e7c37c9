#pragma once

#include <QTabBar>

namespace quillon {

// The six profile tabs, each the same width whatever its caption.
class ProfileTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kTabWidth = 80;
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
};

} // namespace quillon
