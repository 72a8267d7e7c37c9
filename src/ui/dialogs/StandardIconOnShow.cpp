/*
 * Puts off setting a button's icon until its first Show event, with an event filter that works
 * once and then removes itself.
 */
#include "ui/dialogs/StandardIconOnShow.h"

#include <QAbstractButton>
#include <QEvent>

namespace quillon {

namespace {

// Watches its button until the first show, sets the icon and goes.
class StandardIconOnShow : public QObject {
public:
    // The button is also the parent, so a button that is never shown still takes its watcher with
    // it.
    StandardIconOnShow(QAbstractButton& button, QStyle::StandardPixmap icon)
        : QObject(&button), button_(button), icon_(icon)
    {
        button.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &button_ && event->type() == QEvent::Show) {
            button_.removeEventFilter(this);
            button_.setIcon(button_.style()->standardIcon(icon_));
            // Not a plain delete, because this object is still inside its own event handler.
            deleteLater();
        }
        return false;
    }

private:
    QAbstractButton& button_;
    QStyle::StandardPixmap icon_;
};

} // namespace

void SetStandardIconOnFirstShow(QAbstractButton& button, QStyle::StandardPixmap icon)
{
    new StandardIconOnShow(button, icon);
}

} // namespace quillon
