// The administrator start check of a user without rights, with the real accounts. When the
// dialog opens it is answered with the user name given and the password read from stdin; the
// program prints what the dialog showed and how the check ended:
//   admin-dialog-probe SETTINGS USER   ->  dialogs=N, result=<result line>, outcome=GoOn|End
#include "app/AdminStartCheck.h"
#include "lang/LangText.h"
#include "platform/linux/session/LinuxAccounts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Print(const QString& key, const QString& value)
{
    QString shown = value;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral(" | "));
    std::printf("%s=%s\n", qPrintable(key), qPrintable(shown));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    std::string password;
    std::getline(std::cin, password);
    // As start-up does with a settings.ini that names no language.
    quillon::SelectLanguage(QStringLiteral("en"));

    int dialogs = 0;
    QPointer<QWidget> answered;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog == answered)
            return;
        answered = dialog;
        ++dialogs;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtName"), args[2]);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"),
                         QString::fromStdString(password));
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        if (dialog->isVisible()) {
            Print("result", dialog->findChild<QLabel*>("lblResult")->text());
            dialog->close();
        }
    });
    watcher.start(20);

    quillon::LinuxAccounts accounts;
    const quillon::AdminStartOutcome outcome =
        quillon::AdminStartCheck(accounts, args[1], {args[0], "-h"}, quillon::AdminDialogUse::Show);
    Print("dialogs", QString::number(dialogs));
    Print("outcome", outcome == quillon::AdminStartOutcome::GoOn ? "GoOn" : "End");
    return 0;
}
