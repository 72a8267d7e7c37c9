#include "ui/widgets/OctetRowBox.h"

#include "lang/LangText.h"
#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>
#include <algorithm>

namespace quillon {

namespace {

constexpr int kBoxWidth = 93;
constexpr int kBoxHeight = 19;
constexpr int kFieldTop = 3;
constexpr int kFieldHeight = 13;
constexpr int kFieldLeft[4] = {3, 26, 48, 70};
constexpr int kFieldWidth[4] = {20, 19, 19, 20};
constexpr int kDotWidth = 3;
constexpr long long kOctetMax = 255;
constexpr std::size_t kUndoSteps = 64;

// Whether pasted text is an IPv6 address, with or without a prefix length or zone id: it is
// told where such an address goes, rather than only that it does not fit.
bool LooksLikeIpv6(const QString& text)
{
    const QString address =
        text.trimmed().section(QLatin1Char('/'), 0, 0).section(QLatin1Char('%'), 0, 0);
    return ReadIpv6Groups(address).has_value();
}

bool IsOctet(const QString& text)
{
    const std::optional<long long> value = OctetEdit::ReadWholeNumber(text);
    return value && *value >= 0 && *value <= kOctetMax && text.trimmed() == text;
}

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
    auto* frame = new QLineEdit(this);
    frame->setEnabled(false);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setGeometry(0, 0, kBoxWidth, kBoxHeight);
    frame->setPalette(BoxPalette(*frame));
    frame_ = frame;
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
                    if (const std::optional<OctetRow> parts = Parts(dotted))
                        FillByHand(*parts);
                    if (prefixLength)
                        emit prefixPasted(*prefixLength);
                });
        connect(field, &OctetEdit::aboutToEdit, this, &OctetRowBox::RememberBeforeEdit);
        connect(field, &OctetEdit::undoRequested, this, &OctetRowBox::Undo);
        connect(field, &OctetEdit::notANumber, this,
                [this](const QString& text) { Mark(LangText(Text::NotAnOctet).arg(text)); });
        connect(field, &OctetEdit::pasteRefused, this, [this, field](const QString& text) {
            Mark(!LooksLikeIpv6(text) ? LangText(Text::PasteRefused)
                     : field->mode() == OctetEdit::Mode::MainWindow
                     ? LangText(Text::Ipv6PasteRefused)
                     : LangText(Text::Ipv6PasteBelow));
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), marked_, field);
        });
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->setAutoFillBackground(true);
            dot->setPalette(BoxPalette(*dot));
            dot->setGeometry(kFieldLeft[i] + kFieldWidth[i], kFieldTop, kDotWidth, kFieldHeight);
        }
    }
    fields_[3]->setLastOfRow(true);
    connect(qApp, &QApplication::focusChanged, this, &OctetRowBox::CheckWhenLeft);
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

std::optional<OctetRow> OctetRowBox::Parts(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    return OctetRow{parts[0], parts[1], parts[2], parts[3]};
}

void OctetRowBox::setDotted(const QString& address)
{
    if (const std::optional<OctetRow> parts = Parts(address))
        setTexts(*parts);
}

void OctetRowBox::setTexts(const OctetRow& texts)
{
    undo_.clear(); // another profile's rows are no step to go back to
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setText(texts[i]);
    }
    Mark(Problem().value_or(QString()));
}

void OctetRowBox::FillByHand(const OctetRow& texts)
{
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setText(texts[i]);
    }
    Mark(Problem().value_or(QString()));
}

void OctetRowBox::clear()
{
    setTexts({});
}

std::optional<QString> OctetRowBox::Problem() const
{
    const OctetRow row = texts();
    if (std::all_of(row.begin(), row.end(), [](const QString& text) { return text.isEmpty(); }))
        return std::nullopt;
    for (const QString& octet : row) {
        if (!octet.isEmpty() && !IsOctet(octet))
            return LangText(Text::NotAnOctet).arg(octet);
    }
    if (std::any_of(row.begin(), row.end(), [](const QString& text) { return text.isEmpty(); }))
        return LangText(Text::AddressIncomplete);
    // Judged as the activation and the apply helper judge it, so that an unmarked row applies.
    const QString value = dotted();
    if (holdsMask_)
        return IsValidSubnetMask(value) ? std::nullopt : std::optional(LangText(Text::NotAMask));
    if (!IsValidHostAddress(value))
        return LangText(Text::NoApplicableAddress).arg(value);
    return std::nullopt;
}

bool OctetRowBox::Holds(const QWidget* widget) const
{
    return std::find(fields_.begin(), fields_.end(), widget) != fields_.end();
}

void OctetRowBox::CheckWhenLeft(QWidget* from, QWidget* to)
{
    if (Holds(from) && !Holds(to))
        Mark(Problem().value_or(QString()));
}

void OctetRowBox::Mark(const QString& problem)
{
    if (problem == marked_)
        return;
    marked_ = problem;
    frame_->setStyleSheet(problem.isEmpty() ? QString()
                                            : QStringLiteral("QLineEdit { border: 1px solid "
                                                             "#c00000; }"));
    setToolTip(problem);
    for (OctetEdit* field : fields_)
        field->setToolTip(problem);
}

void OctetRowBox::RememberBeforeEdit()
{
    const OctetRow now = texts();
    if (!undo_.empty() && undo_.back() == now)
        return;
    if (undo_.size() == kUndoSteps)
        undo_.erase(undo_.begin());
    undo_.push_back(now);
}

void OctetRowBox::Undo()
{
    if (undo_.empty())
        return;
    const OctetRow before = undo_.back();
    undo_.pop_back();
    for (int i = 0; i < 4; ++i)
        fields_[i]->restoreText(before[i]);
    Mark(Problem().value_or(QString()));
}

} // namespace quillon

namespace quillon {

void OctetRowBox::pairWithMask(OctetRowBox& mask)
{
    mask.holdsMask_ = true;
    connect(this, &OctetRowBox::prefixPasted, &mask, [&mask](int prefixLength) {
        mask.RememberBeforeEdit();
        if (const std::optional<OctetRow> parts = Parts(MaskOfPrefix(prefixLength)))
            mask.FillByHand(*parts);
    });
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
