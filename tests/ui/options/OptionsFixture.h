#pragma once

#include "platform/linux/session/XdgAutostart.h"
#include "platform/sim/SimPlatform.h"
#include "settings/IniFile.h"
#include "ui/dialogs/OptionsWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The simulated machine, but with the real autostart entry in a folder of the test's own.
class SimWithDesktopAutostart : public quillon::SimPlatform {
public:
    explicit SimWithDesktopAutostart(const QString& configHome)
        : quillon::SimPlatform(quillon::SimState{}), autostart_(configHome)
    {
    }
    quillon::Autostart& autostart() override { return autostart_; }

private:
    quillon::XdgAutostart autostart_;
};

// An options window over its own settings.ini and autostart folder; the language callback
// records the bases it is given.
class OptionsFixture {
public:
    explicit OptionsFixture(const QByteArray& settings = "[Settings]\r\nLanguage=en\r\n")
    {
        path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
        file.close();
        qputenv("QUILLON_SETTINGS", path.toUtf8());
        platform =
            std::make_unique<SimWithDesktopAutostart>(dir.filePath(QStringLiteral("config")));
        form = std::make_unique<quillon::OptionsWindow>(
            *platform, [this](int base) { appliedBases.append(base); });
    }

    void show()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    QString read(const QString& key) const
    {
        return quillon::IniFile(path).readString(QStringLiteral("Settings"), key,
                                                 QStringLiteral("<absent>"));
    }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString autostartEntryPath() const
    {
        return dir.filePath(QStringLiteral("config/autostart/Quillon.desktop"));
    }

    template<typename T> T* find(const char* name) const
    {
        return form->findChild<T*>(QLatin1String(name));
    }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }

    // A click on the box's mark, which a caption of any length leaves in its place.
    static void Tick(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<SimWithDesktopAutostart> platform;
    std::unique_ptr<quillon::OptionsWindow> form;
    QList<int> appliedBases;
};
