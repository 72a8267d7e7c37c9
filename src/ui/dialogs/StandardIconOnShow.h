#pragma once

#include <QStyle>

class QAbstractButton;

namespace quillon {

// Gives the button its style's standard icon when the button is first shown. Finding that icon
// walks the desktop's icon theme and loads every image format plugin; a window that is made at
// start-up but may never open should not make every start wait for it.
void SetStandardIconOnFirstShow(QAbstractButton& button, QStyle::StandardPixmap icon);

} // namespace quillon
