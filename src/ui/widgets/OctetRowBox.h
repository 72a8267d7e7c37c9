#pragma once

#include "ui/widgets/OctetEdit.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QLineEdit;

namespace quillon {

// The texts of one row's four octet fields, as typed (empty or not).
using OctetRow = std::array<QString, 4>;

// Four octet fields in one sunken box with dots between them, so the row reads as one address.
// The fields are named after the row with the digits 1 to 4 (lblGate1 .. lblGate4). When the
// focus leaves the row, a row that no activation could use is marked, with the reason as its
// tool tip; Ctrl+Z in any field puts back what the row held before its last edit.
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
    // An address pasted into this row with a prefix length ("10.0.0.1/24") also fills MASK,
    // and MASK is checked as a subnet mask.
    void pairWithMask(OctetRowBox& mask);

    // Why the row as it stands cannot be applied, in the user's language; nullopt when it can
    // (an empty row can: it sets nothing).
    std::optional<QString> Problem() const;
    // The reason the row is marked for, "" when it is not.
    QString markedProblem() const { return marked_; }

    // The dotted subnet mask of a prefix length from 0 to 32 (24: 255.255.255.0).
    static QString MaskOfPrefix(int prefixLength);

signals:
    // An address with a prefix length was pasted into one of the fields; the row holds the
    // address now.
    void prefixPasted(int prefixLength);

private:
    // A dotted address as the texts of four fields; nullopt when it has not four parts.
    static std::optional<OctetRow> Parts(const QString& address);
    // Fills the fields as the user's paste does: what the row held can be put back.
    void FillByHand(const OctetRow& texts);
    void CheckWhenLeft(QWidget* from, QWidget* to);
    void Mark(const QString& problem);
    void RememberBeforeEdit();
    void Undo();
    bool Holds(const QWidget* widget) const;

    std::array<OctetEdit*, 4> fields_{};
    QLineEdit* frame_ = nullptr;
    bool holdsMask_ = false;
    QString marked_;
    std::vector<OctetRow> undo_; // what the row held before each edit, the latest last
};

} // namespace quillon
