#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// The items of the options window's language list, in the order it shows them. The texts are
// the languages' own names and the same whatever language is current.
QStringList LanguageItemTexts();

// The language code an item of the list stands for: eight items by their whole text, the three
// written in other scripts by the code in parentheses that ends them ("... (ru)"). nullopt for
// any other text.
std::optional<QString> LanguageCodeOfItem(const QString& itemText);

// The text that finds the item of the language with this base in the list; anything but one of
// the eleven bases finds "English".
QString LanguageSelectionKey(int base);

// The last item that contains the key (case-sensitive), or the first item when none does.
int LanguageItemToSelect(const QStringList& items, const QString& key);

} // namespace quillon
