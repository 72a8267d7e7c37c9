#pragma once

#include <QComboBox>

namespace quillon {

// A drop-down list that tells its owner when its list is about to open, so the owner can fill
// and size the list first.
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void listOpening();
};

} // namespace quillon
