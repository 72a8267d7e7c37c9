/*
 * Edits an IPv6 address in one field and, where the box has one, its prefix length in a second.
 * User edits pass the validators and end in edited(); a slash in the address field first makes
 * MovePrefixOut split the text over both fields. setEntry, entry and storedText translate between
 * the fields and the single stored text, and a null prefix_ tells them that the box holds an
 * address alone.
 */
#include "ui/widgets/Ipv6AddressBox.h"

#include "validation/Ipv6Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace quillon {

namespace {

// The longest full form with a dotted tail is 45 characters; a prefix adds four.
constexpr int kAddressLength = 45;
constexpr int kPrefixWidth = 30;

// Lets through what may become an address (and, where the box has a prefix field, a "/" with
// up to three digits after it); a whole usable address is acceptable.
class Ipv6Validator : public QValidator {
public:
    Ipv6Validator(bool prefixAfter, QObject* parent)
        : QValidator(parent),
          allowed_(prefixAfter ? QStringLiteral("^[0-9A-Fa-f:.]*(/[0-9]{0,3})?$")
                               : QStringLiteral("^[0-9A-Fa-f:.]*$"))
    {
    }

    State validate(QString& text, int&) const override
    {
        // Invalid refuses the edit, as for the "%" of a zone id; Intermediate lets an unfinished
        // address such as "2001:" stand while typing goes on.
        if (!allowed_.match(text).hasMatch())
            return Invalid;
        return text.isEmpty() || UsableIpv6Address(text) ? Acceptable : Intermediate;
    }

private:
    QRegularExpression allowed_;
};

} // namespace

Ipv6AddressBox::Ipv6AddressBox(const QString& name, Prefix prefix, QWidget* parent)
    : QWidget(parent), address_(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    address_->setObjectName(name);
    // The four extra characters let the longest address be pasted with "/128" and reach
    // MovePrefixOut uncut.
    address_->setMaxLength(kAddressLength + 4);
    address_->setValidator(new Ipv6Validator(prefix == Prefix::Shown, address_));
    layout->addWidget(address_, 1);
    connect(address_, &QLineEdit::textEdited, this, &Ipv6AddressBox::MovePrefixOut);
    if (prefix == Prefix::Shown) {
        layout->addWidget(new QLabel(QStringLiteral("/"), this));
        prefix_ = new QLineEdit(this);
        prefix_->setObjectName(name + QStringLiteral("Prefix"));
        // Matches an empty field or 1 to 128; 0, leading zeros and 129 are refused.
        prefix_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^([1-9][0-9]?|1[01][0-9]|12[0-8])?$")), prefix_));
        prefix_->setFixedWidth(kPrefixWidth);
        layout->addWidget(prefix_);
        connect(prefix_, &QLineEdit::textEdited, this, &Ipv6AddressBox::edited);
    }
}

void Ipv6AddressBox::MovePrefixOut(const QString& text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0 && prefix_) {
        // setText does not emit textEdited, so this method is not re-entered and edited() goes out
        // once, below. In "2001:db8::5/64" the slash is at index 11: the address keeps the 11
        // characters before it and the prefix becomes "64". A slash with nothing after it leaves
        // the present prefix, selected for overtyping.
        address_->setText(text.left(slash));
        const QString length = text.mid(slash + 1);
        if (!length.isEmpty())
            prefix_->setText(length);
        prefix_->setFocus();
        prefix_->selectAll();
    }
    emit edited();
}

std::optional<QString> Ipv6AddressBox::entry() const
{
    const QString address = address_->text();
    const QString length = prefix_ ? prefix_->text() : QString();
    // Both fields must be empty to count as no entry; a prefix length without an address goes on
    // to the check below.
    if (address.isEmpty() && length.isEmpty())
        return QString();
    if (!prefix_)
        return UsableIpv6Address(address);
    return UsableIpv6Entry(address + QLatin1Char('/') + length);
}

QString Ipv6AddressBox::storedText() const
{
    if (const std::optional<QString> usable = entry())
        return *usable;
    return prefix_ ? address_->text() + QLatin1Char('/') + prefix_->text() : address_->text();
}

void Ipv6AddressBox::setEntry(const QString& entry)
{
    // Without a prefix field the text is not split, so a stored "/64" stays visible in the address
    // field.
    const qsizetype slash = prefix_ ? entry.lastIndexOf(QLatin1Char('/')) : -1;
    address_->setText(slash >= 0 ? entry.left(slash) : entry);
    if (prefix_)
        prefix_->setText(slash >= 0 ? entry.mid(slash + 1) : QString());
}

} // namespace quillon
