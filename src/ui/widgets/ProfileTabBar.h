#pragma once

#include <QTabBar>

namespace quillon {

// The six profile tabs, each the same width whatever its caption. A caption too long for its
// tab ends in an ellipsis, and the tab's tool tip shows it whole.
class ProfileTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kTabWidth = 80;
    explicit ProfileTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    bool event(QEvent* event) override;
};

} // namespace quillon
