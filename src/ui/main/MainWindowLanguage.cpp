/*
 * Puts the main window's captions and tooltips into one language by looking up numbered texts.
 * ApplyLanguage selects the language base, sets the texts, and fits radio buttons and labels to
 * their new captions.
 */
#include "ui/main/MainWindow.h"

#include "lang/LangText.h"
#include "ui/main/DropDownBox.h"
#include "ui/main/ShrinkToFit.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace quillon {

namespace {

const QString kLineBreak = QStringLiteral("\n\r");
// Goes in front of the gbIP and gbDNS titles, but not gbReboot's.
const QString kCheckBoxRoom = QStringLiteral("    ");

QString ClearEntriesHint()
{
    // The file name is a literal between two translated parts, so it reads the same in each
    // language. The doubled break leaves an empty line.
    return LangText(62) + kLineBreak + LangText(63) + kLineBreak + kLineBreak + LangText(64)
        + QStringLiteral("settings.ini") + kLineBreak + LangText(65);
}

} // namespace

void MainWindow::ApplyLanguage(int base)
{
    // LangText receives just a number, so the base has to be in place before the first lookup.
    SetCurrentLanguageBase(base);
    gbIP->setTitle(kCheckBoxRoom + LangText(900));
    gbDNS->setTitle(kCheckBoxRoom + LangText(901));
    btnZeilenRefresh->setText(LangText(2));
    btnActivate->setText(LangText(3));
    btnActivate->setToolTip(LangText(60));
    btnInfo->setText(LangText(5));
    btnClose->setText(LangText(6));
    Rename1->setText(LangText(1));
    ClearCurrentSettings1->setText(LangText(7));
    ClearCurrentSettings1->setToolTip(ClearEntriesHint());
    SaveasFavorite1->setText(LangText(8));
    ShowinTray1->setText(LangText(4));
    LoadFavorite1->setText(LangText(10));
    radautoip->setText(LangText(20));
    radsetip->setText(LangText(21));
    radautodns->setText(LangText(22));
    radsetdns->setText(LangText(23));
    // Fitting follows the setText calls because it has to work on the new captions.
    for (QRadioButton* radio : {radautoip, radsetip, radautodns, radsetdns}) {
        ShrinkToFit(*radio);
    }
    // Hint 83 goes to the labels whose double-click clears something, the address rows and the
    // script; hint 84 goes to those whose double-click fetches the computer's current value.
    const auto label = [](QLabel* target, int caption, int hint) {
        target->setText(LangText(caption));
        target->setToolTip(LangText(hint));
        ShrinkToFit(*target);
    };
    label(lblIP, 40, 83);
    label(lblSub, 41, 83);
    label(lblGate, 42, 83);
    label(lblDNSP, 43, 83);
    label(lblDNSA, 44, 83);
    label(lblComputerName, 45, 84);
    label(lblWorkgroup, 46, 84);
    label(lblDNSDomain, 48, 84);
    label(lblPrinter, 49, 84);
    label(lblScript, 50, 83);
    label(lblWINS, 51, 83);
    gbReboot->setTitle(LangText(80));
    // The two check boxes share text 66 and differ by the untranslated prefix.
    chkIP->setToolTip(QStringLiteral("IP ") + LangText(66));
    chkDNS->setToolTip(QStringLiteral("DNS ") + LangText(66));
    cboxZeilen->setToolTip(LangText(67));
    txtComputerName->setToolTip(LangText(71));
    txtWorkgroup->setToolTip(LangText(71));
    btnFavIP->setToolTip(LangText(73));
    btnGetIP->setToolTip(LangText(74));
    btnFavDNS->setToolTip(LangText(73));
    btnGetDNS->setToolTip(LangText(74));
    btnMoreIP->setToolTip(LangText(380));
    btnMoreDNS->setToolTip(LangText(380));
    btnMoreWINS->setToolTip(LangText(380));
}

} // namespace quillon
