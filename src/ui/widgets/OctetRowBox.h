#pragma once

#include "ui/widgets/OctetEdit.h"

#include <QString>
#include <QWidget>
#include <array>

namespace quillon {

// The texts of one row's four octet fields, as typed (empty or not).
using OctetRow = std::array<QString, 4>;

// Four octet fields in one sunken box with dots between them, so the row reads as one address.
// The fields are named after the row with the digits 1 to 4 (lblGate1 .. lblGate4).
class OctetRowBox : public QWidget {
    Q_OBJECT
public:
    OctetRowBox(const QString& rowName, OctetEdit::Mode mode, QWidget* parent);

    OctetEdit* field(int index) const { return fields_[index]; }
    const std::array<OctetEdit*, 4>& fields() const { return fields_; }
    OctetRow texts() const;
    // The four texts with dots between them, "..." when all are empty.
    QString dotted() const;
    // Puts the parts of a dotted address into the fields, only when it has exactly four parts;
    // the fields keep their text otherwise.
    void setDotted(const QString& address);
    void setTexts(const OctetRow& texts);
    void clear();
    // An address pasted into this row with a prefix length ("10.0.0.1/24") also fills MASK.
    void pairWithMask(OctetRowBox& mask);

    // The dotted subnet mask of a prefix length from 0 to 32 (24: 255.255.255.0).
    static QString MaskOfPrefix(int prefixLength);

signals:
    // An address with a prefix length was pasted into one of the fields; the row holds the
    // address now.
    void prefixPasted(int prefixLength);

private:
    std::array<OctetEdit*, 4> fields_{};
};

} // namespace quillon
