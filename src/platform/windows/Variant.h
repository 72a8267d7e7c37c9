#pragma once

#include <QString>
#include <QStringList>

#include <oaidl.h>

#include <optional>

namespace quillon {

// One VARIANT, cleared when it goes. The makers build the forms WMI's methods take: a string is
// VT_BSTR, a string array VT_ARRAY | VT_BSTR, a uint16 or uint32 array VT_ARRAY | VT_I4 (WMI
// carries every unsigned integer type of up to 32 bits as VT_I4).
// A BSTR that frees itself, for the COM calls that take one.
class Bstr {
public:
    explicit Bstr(const QString& text);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return string_; }

private:
    BSTR string_;
};

class Variant {
public:
    Variant();
    ~Variant();
    Variant(const Variant& other);
    Variant& operator=(const Variant& other);

    static Variant Text(const QString& text);
    static Variant TextArray(const QStringList& texts);
    static Variant IntegerArray(const QList<int>& values);

    VARIANT* get() { return &value_; }
    const VARIANT* get() const { return &value_; }
    VARTYPE type() const { return value_.vt; }

    // The readings of a WMI property. VT_NULL and VT_EMPTY read as absent; a boolean reads
    // "True" or "False"; numbers read in decimal.
    bool isAbsent() const;
    QString toText() const;
    // nullopt for an absent value; a single value reads as a list of one.
    std::optional<QStringList> toTextList() const;
    // For method results; nullopt when the value is not a number.
    std::optional<quint32> toUnsigned() const;

private:
    VARIANT value_;
};

} // namespace quillon
