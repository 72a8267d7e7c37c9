#pragma once

#include <QWidget>
#include <optional>

class QLineEdit;

namespace quillon {

// An IPv6 address field, with a prefix length field after a "/" where the address is an
// adapter's own. The address field takes hexadecimal digits, colons and the dots of a dotted
// tail only; a zone id ("%eth0") cannot be typed or pasted, since the profile's adapter is the
// zone. A "/" typed or pasted into the address field moves what follows it into the prefix
// field, so pasting "2001:db8::5/64" fills both.
class Ipv6AddressBox : public QWidget {
    Q_OBJECT
public:
    enum class Prefix { Shown, None };

    // The fields are named NAME (the address) and NAME + "Prefix".
    Ipv6AddressBox(const QString& name, Prefix prefix, QWidget* parent = nullptr);

    // What a profile stores: "address/prefix" (or the address alone without a prefix field) in
    // the compressed form, "" for empty fields; nullopt while the fields hold no usable entry.
    std::optional<QString> entry() const;
    // Shows a stored entry as it is, also one that is not usable, so nothing is lost.
    void setEntry(const QString& entry);
    // What is saved: the entry, or while it is not usable the fields as they stand, so that
    // nothing typed is lost and the activation tells what is wrong with it.
    QString storedText() const;

    QLineEdit* addressField() const { return address_; }
    QLineEdit* prefixField() const { return prefix_; }

signals:
    // The user changed a field.
    void edited();

private:
    void MovePrefixOut(const QString& text);

    QLineEdit* address_;
    QLineEdit* prefix_ = nullptr;
};

} // namespace quillon
