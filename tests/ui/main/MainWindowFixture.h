#pragma once

#include "platform/sim/SimPlatform.h"
#include "settings/IniFile.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/OctetRowBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// A main window over its own settings.ini in a fresh folder and a simulated machine.
class MainWindowFixture {
public:
    explicit MainWindowFixture(const QByteArray& settings, quillon::SimState machine = {})
        : MainWindowFixture(settings, std::make_unique<quillon::SimPlatform>(std::move(machine)))
    {
    }

    // Over a simulated machine made by the test, one that stands for another platform.
    MainWindowFixture(const QByteArray& settings, std::unique_ptr<quillon::SimPlatform> machine)
    {
        path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(settings);
        }
        file.close();
        qputenv("QUILLON_SETTINGS", path.toUtf8());
        platform = std::move(machine);
        form = std::make_unique<quillon::MainWindow>(*platform);
    }

    bool show()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    QString read(const QString& section, const QString& key) const
    {
        // Reads the file anew on each call. The odd fallback tells a missing key from an empty
        // value.
        return quillon::IniFile(path).readString(section, key, QStringLiteral("<absent>"));
    }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template<typename T> T* find(const char* name) const
    {
        return form->findChild<T*>(QLatin1String(name));
    }

    // Destruction runs in reverse order: the window goes before the platform it was built on, and
    // the folder goes last.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<quillon::SimPlatform> platform;
    std::unique_ptr<quillon::MainWindow> form;
};

// Answers the next modal window that opens (a message box, the rename dialog) with `answer`.
inline void WhenModalOpens(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering, because an answer that runs its own event loop would let
            // the timer fire again. The timer is still emitting here, hence deleteLater.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start(10);
}

// The text of the next message box, closed with its first button.
inline void CaptureNextMessage(QString* text)
{
    // The string is written when the box opens, so it must live at least that long.
    WhenModalOpens([text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *text = box->text();
            box->buttons().first()->click();
        }
    });
}
