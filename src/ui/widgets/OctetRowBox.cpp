/*
 * Lays four octet fields over a disabled line edit that draws the border, with a dot label in each
 * gap. Text enters through setDotted or setTexts, and each field then applies its own correction
 * rule. An address pasted into one field comes back as addressPasted and is spread over the whole
 * row; a prefix length that came with it travels on through prefixPasted to the row paired as its
 * mask.
 */
#include "ui/widgets/OctetRowBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace quillon {

namespace {

constexpr int kBoxWidth = 93;
constexpr int kBoxHeight = 19;
constexpr int kFieldTop = 3;
constexpr int kFieldHeight = 13;
// Each gap is exactly one dot wide: 3 + 20 + 3 = 26, 26 + 19 + 3 = 48, 48 + 19 + 3 = 70. The last
// field ends at 90, which leaves the same margin of 3 as on the left.
constexpr int kFieldLeft[4] = {3, 26, 48, 70};
constexpr int kFieldWidth[4] = {20, 19, 19, 20};
constexpr int kDotWidth = 3;

// The fields and dots lie on the edit colour of the box, even though the box itself is a
// disabled edit (it only draws the border).
QPalette BoxPalette(const QWidget& box)
{
    QPalette palette = box.palette();
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    return palette;
}

} // namespace

OctetRowBox::OctetRowBox(const QString& rowName, OctetEdit::Mode mode, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(rowName + QStringLiteral("Box"));
    setFixedSize(kBoxWidth, kBoxHeight);
    // Created before the fields and dots, because later siblings are stacked on top of earlier
    // ones.
    auto* frame = new QLineEdit(this);
    frame->setEnabled(false);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setGeometry(0, 0, kBoxWidth, kBoxHeight);
    frame->setPalette(BoxPalette(*frame));
    QFont digits = font();
    digits.setPointSizeF(digits.pointSizeF() * 0.9); // three digits fit the narrow field
    for (int i = 0; i < 4; ++i) {
        auto* field = new OctetEdit(mode, this);
        field->setObjectName(rowName + QString::number(i + 1));
        field->setFrame(false);
        field->setFont(digits);
        field->setAlignment(Qt::AlignCenter);
        field->setTextMargins(0, 0, 0, 0);
        field->setGeometry(kFieldLeft[i], kFieldTop, kFieldWidth[i], kFieldHeight);
        fields_[i] = field;
        connect(field, &OctetEdit::addressPasted, this,
                [this](const QString& dotted, std::optional<int> prefixLength) {
                    // The row is filled before the signal goes out, so receivers of prefixPasted
                    // already find the address in it.
                    setDotted(dotted);
                    if (prefixLength)
                        emit prefixPasted(*prefixLength);
                });
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->setAutoFillBackground(true);
            dot->setPalette(BoxPalette(*dot));
            dot->setGeometry(kFieldLeft[i] + kFieldWidth[i], kFieldTop, kDotWidth, kFieldHeight);
        }
    }
}

OctetRow OctetRowBox::texts() const
{
    return {fields_[0]->text(), fields_[1]->text(), fields_[2]->text(), fields_[3]->text()};
}

QString OctetRowBox::dotted() const
{
    const OctetRow row = texts();
    return row[0] + QLatin1Char('.') + row[1] + QLatin1Char('.') + row[2] + QLatin1Char('.')
        + row[3];
}

void OctetRowBox::setDotted(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return;
    }
    setTexts({parts[0], parts[1], parts[2], parts[3]});
}

void OctetRowBox::setTexts(const OctetRow& texts)
{
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setText(texts[i]);
    }
}

void OctetRowBox::clear()
{
    for (OctetEdit* field : fields_) {
        field->clear();
    }
}

} // namespace quillon

namespace quillon {

void OctetRowBox::pairWithMask(OctetRowBox& mask)
{
    // With the mask as context object the connection ends when the mask is destroyed, so the
    // captured reference is not used after that.
    connect(this, &OctetRowBox::prefixPasted, &mask,
            [&mask](int prefixLength) { mask.setDotted(MaskOfPrefix(prefixLength)); });
}

QString OctetRowBox::MaskOfPrefix(int prefixLength)
{
    // Prefix 0 needs its own case, since shifting a 32-bit value by 32 is undefined. For 24 the
    // shift is 8, giving 0xFFFFFF00.
    const quint32 bits = prefixLength <= 0 ? 0 : ~quint32{0} << (32 - prefixLength);
    QStringList octets;
    for (int shift = 24; shift >= 0; shift -= 8)
        octets.append(QString::number((bits >> shift) & 0xFF));
    return octets.join(QLatin1Char('.'));
}

} // namespace quillon
