/*
 * Emits listOpening before the base class shows the popup, so directly connected slots can still
 * change the list.
 */
#include "ui/main/DropDownBox.h"

namespace quillon {

void DropDownBox::showPopup()
{
    emit listOpening();
    QComboBox::showPopup();
}

} // namespace quillon
