/*
 * Converts between Qt values and the VARIANTs and BSTRs that COM calls use. Each wrapper owns its
 * memory: copies are deep, and the destructors free what is held. Going out, the makers build
 * text, text arrays and integer arrays; coming back, toText() and toTextList() share ScalarText
 * for single values and array elements alike, and toUnsigned() reads numeric results.
 */
#include "platform/windows/Variant.h"

#include <oleauto.h>

#include <stdexcept>

namespace quillon {

namespace {

BSTR AllocatedText(const QString& text)
{
    BSTR string = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                                    static_cast<UINT>(text.size()));
    // An empty text still gives a valid BSTR of length 0, so null here means that memory ran out.
    if (string == nullptr)
        throw std::bad_alloc();
    return string;
}

QString TextOf(BSTR string)
{
    // In COM a null BSTR stands for the empty string. Taking the stored length keeps zero
    // characters inside the text.
    return string ? QString::fromWCharArray(string, static_cast<qsizetype>(SysStringLen(string)))
                  : QString();
}

QString ScalarText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR:
        return TextOf(value.bstrVal);
    case VT_BOOL:
        return value.boolVal != VARIANT_FALSE ? QStringLiteral("True") : QStringLiteral("False");
    case VT_I1:
        return QString::number(value.cVal);
    case VT_UI1:
        return QString::number(value.bVal);
    case VT_I2:
        return QString::number(value.iVal);
    case VT_UI2:
        return QString::number(value.uiVal);
    case VT_I4:
        return QString::number(value.lVal);
    case VT_UI4:
        return QString::number(value.ulVal);
    // Types not listed, VT_EMPTY and VT_NULL among them, read as an empty text.
    default:
        return {};
    }
}

} // namespace

Bstr::Bstr(const QString& text) : string_(AllocatedText(text))
{
}

Bstr::~Bstr()
{
    SysFreeString(string_);
}

Variant::Variant()
{
    VariantInit(&value_);
}

Variant::~Variant()
{
    VariantClear(&value_);
}

Variant::Variant(const Variant& other)
{
    // VariantCopy clears its target first, so the target must already be a valid VARIANT. It
    // duplicates strings and arrays, which lets both objects free their own.
    VariantInit(&value_);
    if (FAILED(VariantCopy(&value_, const_cast<VARIANT*>(&other.value_))))
        throw std::bad_alloc();
}

Variant& Variant::operator=(const Variant& other)
{
    // Without this test, assigning an object to itself would free the value before it is copied.
    if (this != &other) {
        VariantClear(&value_);
        if (FAILED(VariantCopy(&value_, const_cast<VARIANT*>(&other.value_))))
            throw std::bad_alloc();
    }
    return *this;
}

Variant Variant::Text(const QString& text)
{
    Variant variant;
    variant.value_.vt = VT_BSTR;
    variant.value_.bstrVal = AllocatedText(text);
    return variant;
}

Variant Variant::TextArray(const QStringList& texts)
{
    Variant variant;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (array == nullptr)
        throw std::bad_alloc();
    // The variant takes over the array before it is filled, so a throw in the loop frees the array
    // along with the variant.
    variant.value_.vt = VT_ARRAY | VT_BSTR;
    variant.value_.parray = array;
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        BSTR text = AllocatedText(texts[i]);
        // The array takes a copy.
        const HRESULT put = SafeArrayPutElement(array, &i, text);
        SysFreeString(text);
        if (FAILED(put))
            throw std::bad_alloc();
    }
    return variant;
}

Variant Variant::IntegerArray(const QList<int>& values)
{
    Variant variant;
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    if (array == nullptr)
        throw std::bad_alloc();
    variant.value_.vt = VT_ARRAY | VT_I4;
    variant.value_.parray = array;
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        // SafeArrayPutElement reads the element through a pointer, so it needs a variable of the
        // element's own type, VT_I4.
        LONG value = values[i];
        if (FAILED(SafeArrayPutElement(array, &i, &value)))
            throw std::bad_alloc();
    }
    return variant;
}

bool Variant::isAbsent() const
{
    return value_.vt == VT_NULL || value_.vt == VT_EMPTY;
}

QString Variant::toText() const
{
    if (value_.vt & VT_ARRAY)
        return toTextList().value_or(QStringList()).join(QLatin1Char(','));
    return ScalarText(value_);
}

std::optional<QStringList> Variant::toTextList() const
{
    if (isAbsent())
        return std::nullopt;
    if (!(value_.vt & VT_ARRAY))
        return QStringList{ScalarText(value_)};
    SAFEARRAY* array = value_.parray;
    QStringList texts;
    // An array that is null, not one-dimensional or without readable bounds gives an empty list,
    // which callers can tell from the nullopt of an absent value. An empty array has an upper
    // bound one below its lower one, so the loop does not run.
    LONG lower = 0;
    LONG upper = -1;
    if (array == nullptr || SafeArrayGetDim(array) != 1
        || FAILED(SafeArrayGetLBound(array, 1, &lower))
        || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return texts;
    const VARTYPE element = static_cast<VARTYPE>(value_.vt & ~VT_ARRAY);
    for (LONG i = lower; i <= upper; ++i) {
        // Smaller elements fill only part of the union: the rest must read as zero.
        VARIANT item{};
        VariantInit(&item);
        if (element == VT_VARIANT) {
            // Here each element is a whole VARIANT and brings its own type.
            SafeArrayGetElement(array, &i, &item);
        } else if (element == VT_BSTR) {
            item.vt = VT_BSTR;
            SafeArrayGetElement(array, &i, &item.bstrVal);
        } else if (element == VT_I4 || element == VT_UI4 || element == VT_I2 || element == VT_UI2
                   || element == VT_UI1 || element == VT_BOOL) {
            // The type is set so that ScalarText picks the matching member. The members share one
            // address: a VT_I2 element of 5 fills the first two bytes, and iVal reads them back as
            // 5.
            item.vt = element;
            SafeArrayGetElement(array, &i, &item.lVal);
        }
        texts.append(ScalarText(item));
        // SafeArrayGetElement hands out a copy of a string, which has to be freed on each pass.
        VariantClear(&item);
    }
    return texts;
}

std::optional<quint32> Variant::toUnsigned() const
{
    switch (value_.vt) {
    case VT_I4:
    case VT_INT:
        return static_cast<quint32>(value_.lVal);
    case VT_UI4:
    case VT_UINT:
        return value_.ulVal;
    case VT_I2:
        // Going through 16 bits stops the sign from spreading: a stored -1 gives 65535, not
        // 4294967295.
        return static_cast<quint32>(static_cast<quint16>(value_.iVal));
    case VT_UI2:
        return value_.uiVal;
    case VT_UI1:
        return value_.bVal;
    default:
        return std::nullopt;
    }
}

} // namespace quillon
