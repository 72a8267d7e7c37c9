#pragma once

#include <QComboBox>
#include <QList>

namespace quillon {

// Width of an opened drop-down list: widest item (+17 when it scrolls), at least box width - 5,
// then + 5.
int DropDownListWidth(const QList<int>& itemWidths, int visibleRows, int boxWidth);

// A drop-down list that tells its owner when its list is about to open, so the owner can fill
// and size the list first.
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;
    // Makes the opened list wide enough for its longest item, measured in the window's font.
    void WidenList();

signals:
    void listOpening();
};

} // namespace quillon
