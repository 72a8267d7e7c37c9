// The language list's rules: which code an item stands for, and which item shows a language.
#include "ui/dialogs/LanguageSwitch.h"

#include "lang/LangText.h"

#include <QFile>
#include <QStringDecoder>

#include <QtTest>

using namespace quillon;

class LanguageSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void listHasTheElevenItemsInOrder();
    void itemTextGivesCode_data();
    void itemTextGivesCode();
    void baseSelectsItem_data();
    void baseSelectsItem();
    void laterMatchWinsAndNoMatchSelectsTheFirst();
    void everyLanguageHasAUtf8HelpPage();
};

void LanguageSwitchTest::listHasTheElevenItemsInOrder()
{
    // The order is part of the contract: itemTextGivesCode_data() below pairs these texts with its
    // codes by position.
    QCOMPARE(LanguageItemTexts(),
             QStringList({"Deutsch", "English", "Español", "Français", "Italiano", "Polski",
                          "Português", "Svenska", "tiếng Việt (vn)", "Русский (ru)", "汉语 (cn)"}));
}

void LanguageSwitchTest::itemTextGivesCode_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code"); // empty: not recognised
    // In the order of the list items, one code for each. A new language must be put at the same
    // position in both, or every later row pairs a text with the wrong code.
    const QStringList codes = {"de", "en", "es", "fr", "it", "pl", "pt", "sv", "vn", "ru", "cn"};
    for (qsizetype i = 0; i < codes.size(); ++i)
        QTest::newRow(qPrintable(codes[i])) << LanguageItemTexts()[i] << codes[i];
    // Two rules are at work. A text ending in a bracketed code is recognised by that ending,
    // whatever stands before it; an item without one must match completely and in the same case.
    // So "Vietnamese (vn)" gives vn, but "English (UK)" and "english" give nothing.
    QTest::newRow("ending alone is enough") << "Vietnamese (vn)"
                                            << "vn";
    QTest::newRow("whole text only") << "English (UK)"
                                     << "";
    QTest::newRow("case counts") << "english"
                                 << "";
    QTest::newRow("code not at the end") << "(ru) Russian"
                                         << "";
    QTest::newRow("other ending") << "Klingon (tlh)"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void LanguageSwitchTest::itemTextGivesCode()
{
    QFETCH(QString, item);
    QFETCH(QString, code);
    // "Not recognised" arrives as an empty optional and is turned into an empty string, so that
    // one column can hold both kinds of expectation.
    QCOMPARE(LanguageCodeOfItem(item).value_or(QString()), code);
}

// The bases are the numbers under which the languages' texts are looked up, in steps of 1000.
// Their order is not that of the list: 2000 is French, which stands fourth there.
void LanguageSwitchTest::baseSelectsItem_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("item");
    QTest::newRow("German") << 0 << "Deutsch";
    QTest::newRow("English") << 1000 << "English";
    QTest::newRow("French") << 2000 << "Français";
    QTest::newRow("Spanish") << 3000 << "Español";
    QTest::newRow("Portuguese") << 4000 << "Português";
    QTest::newRow("Vietnamese by ti") << 5000 << "tiếng Việt (vn)";
    QTest::newRow("Italian") << 6000 << "Italiano";
    QTest::newRow("Polish") << 7000 << "Polski";
    QTest::newRow("Swedish") << 8000 << "Svenska";
    QTest::newRow("Chinese") << 9000 << "汉语 (cn)";
    QTest::newRow("Russian") << 10000 << "Русский (ru)";
    // A number that belongs to no language falls back to English, not to the first item.
    QTest::newRow("no base") << 1234 << "English";
}

void LanguageSwitchTest::baseSelectsItem()
{
    QFETCH(int, base);
    QFETCH(QString, item);
    const QStringList items = LanguageItemTexts();
    // Selection takes two steps: the base gives a search key, and the key is looked for in the
    // item texts. The second step returns a position, which is compared here by the text found
    // there.
    QCOMPARE(items.at(LanguageItemToSelect(items, LanguageSelectionKey(base))), item);
}

void LanguageSwitchTest::laterMatchWinsAndNoMatchSelectsTheFirst()
{
    const QStringList items = {"alpha", "beta ti", "gamma ti", "delta"};
    // Both "beta ti" at 1 and "gamma ti" at 2 contain the key, and the later one is taken.
    QCOMPARE(LanguageItemToSelect(items, "ti"), 2);
    // Case counts, so "Ti" matches nothing and the result is 0, the same as for a real match on
    // the first item.
    QCOMPARE(LanguageItemToSelect(items, "Ti"), 0);
    // An empty list gives 0 too, which is no valid position in it. A caller has to check for an
    // empty list before using the result.
    QCOMPARE(LanguageItemToSelect({}, "ti"), 0);
}

void LanguageSwitchTest::everyLanguageHasAUtf8HelpPage()
{
    for (int i = 0; i < kLanguageCount; ++i) {
        const QString code = QString::fromLatin1(Languages()[i].code);
        // The folder is a string literal from the build, joined to the file name at compile time;
        // the code fills in the rest, as in qln2help_vn.htm.
        QFile page(QStringLiteral(QUILLON_HELP_PAGES "/qln2help_%1.htm").arg(code));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QByteArray content = page.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Storing the result in a QString is what runs the decoder, so hasError() has a meaning
        // only after this line. QString::fromUtf8() would quietly replace invalid bytes instead of
        // reporting them.
        const QString text = utf8(content);
        QVERIFY2(!utf8.hasError(), qPrintable(code));
        QVERIFY(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        // Every translation has to keep these two literal terms, which are the same in all
        // languages.
        QVERIFY(text.contains(QStringLiteral("-as N"))
                && text.contains(QStringLiteral("settings.ini")));
    }
}

QTEST_MAIN(LanguageSwitchTest)
#include "LanguageSwitchTest.moc"
