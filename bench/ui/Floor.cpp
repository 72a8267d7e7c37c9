// The floor Quillon's start is measured against: a bare Qt Widgets tray program. It sets a
// visible tray icon and shows one window holding a label; closing the window hides it into the
// tray. With -h it starts in the tray, its window made but not shown. With --without-tray it sets
// no tray icon: the same window alone, what the toolkit takes to map any window.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QIcon icon(QPixmap(QStringLiteral(":/floor/icon.png"), "PNG"));
    QSystemTrayIcon tray(icon);
    tray.setToolTip(QStringLiteral("Floor"));
    if (!app.arguments().contains(QStringLiteral("--without-tray")))
        tray.show();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setWindowIcon(icon);
    window.resize(552, 292);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare Qt tray program"), &window));
    if (!app.arguments().contains(QStringLiteral("-h")))
        window.show();
    return app.exec();
}
