/*
 * Translates between the entries of a language list, language codes and numeric bases. Item texts
 * and codes come from Languages(), while the tables here add the display order and the short keys
 * that identify an item. A picked item's text leads to its code; in the other direction a base
 * gives a search key, and the key gives the index to select. Nothing is stored between calls.
 */
#include "ui/dialogs/LanguageSwitch.h"

#include "lang/LangText.h"

#include <iterator>

namespace quillon {

namespace {

// The list is sorted by its item texts; this is that order.
constexpr const char* kListedCodes[] = {"de", "en", "es", "fr", "it", "pl",
                                        "pt", "sv", "vn", "ru", "cn"};
// Checks the count only: a language added to Languages() also needs its place in this order.
static_assert(std::size(kListedCodes) == kLanguageCount);

// Items in other scripts are told apart by the code they end with, not by their whole text.
constexpr const char* kCodesByEnding[] = {"vn", "cn", "ru"};

struct SelectionKey {
    int base;
    const char* key;
};

// "ti" is part of "tiếng Việt (vn)" only.
constexpr SelectionKey kSelectionKeys[] = {
    {0, "Deutsch"},     {2000, "Français"}, {3000, "Español"}, {4000, "Português"}, {5000, "ti"},
    {6000, "Italiano"}, {7000, "Polski"},   {8000, "Svenska"}, {9000, "(cn)"},      {10000, "(ru)"},
};

bool IsCodeByEnding(const QString& code)
{
    for (const char* ending : kCodesByEnding) {
        if (code == QLatin1String(ending))
            return true;
    }
    return false;
}

} // namespace

QStringList LanguageItemTexts()
{
    // The outer loop sets the order and the inner one finds the text, so the order of Languages()
    // does not matter here.
    QStringList items;
    for (const char* code : kListedCodes) {
        for (int i = 0; i < kLanguageCount; ++i) {
            if (QLatin1String(Languages()[i].code) == QLatin1String(code))
                items.append(QString::fromUtf8(Languages()[i].itemText));
        }
    }
    return items;
}

std::optional<QString> LanguageCodeOfItem(const QString& itemText)
{
    for (const char* code : kCodesByEnding) {
        if (itemText.endsWith(u'(' + QLatin1String(code) + u')'))
            return QString::fromLatin1(code);
    }
    for (int i = 0; i < kLanguageCount; ++i) {
        const QString code = QString::fromLatin1(Languages()[i].code);
        if (!IsCodeByEnding(code) && itemText == QString::fromUtf8(Languages()[i].itemText))
            return code;
    }
    return std::nullopt;
}

QString LanguageSelectionKey(int base)
{
    // A base without an entry, 1000 for example, falls through to "English".
    for (const SelectionKey& entry : kSelectionKeys) {
        if (entry.base == base)
            return QString::fromUtf8(entry.key);
    }
    return QStringLiteral("English");
}

int LanguageItemToSelect(const QStringList& items, const QString& key)
{
    // Starting at 0 also makes an empty list give 0, so the result alone does not prove a match.
    int candidate = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].contains(key, Qt::CaseSensitive))
            candidate = i;
    }
    return candidate;
}

} // namespace quillon
