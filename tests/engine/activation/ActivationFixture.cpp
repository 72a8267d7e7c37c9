#include "ActivationFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace quillon {

namespace {

SimAdapter Adapter(const QString& settingId)
{
    SimAdapter adapter;
    adapter.settingId = settingId;
    adapter.ipAddress = QStringList{QStringLiteral("192.168.1.20")};
    adapter.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    return adapter;
}

// The fatal check needs a function without a return value. It leaves this function alone, not the
// calling test.
void WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
}

} // namespace

ActivationFixture::ActivationFixture()
    : settingsPath(dir.filePath(QStringLiteral("settings.ini"))), view(state)
{
    qputenv("QUILLON_SETTINGS", settingsPath.toUtf8());
    machine.adapters = {Adapter(QStringLiteral("{eth1}")), Adapter(kAdapterId)};
    machine.hostName = QStringLiteral("desk");
    machine.workgroup = QStringLiteral("WORKGROUP");
    machine.printers = {{QStringLiteral("Laser"), QStringLiteral("Laser"), QStringLiteral("drv"),
                         QStringLiteral("usb")}};
}

void ActivationFixture::WriteProfile(const QStringList& keys, bool silentMode)
{
    // The last two texts are filled in by one arg() call, so a percent mark inside the adapter id
    // or the keys is not taken for a placeholder.
    const QString text = QStringLiteral("[Settings]\nSilentMode=%1\n[Device0]\nSettingID=%2\n"
                                        "[1]\nname=Office\nDeviceID=0\n%3\n")
                             .arg(silentMode ? 1 : 0)
                             .arg(kAdapterId, keys.join(QLatin1Char('\n')));
    WriteFile(settingsPath, text.toUtf8());
}

void ActivationFixture::Run(StartMode mode)
{
    sim = std::make_unique<SimPlatform>(machine);
    RunActivation(*sim, view, state, Request(mode));
}

ActivationRequest ActivationFixture::Request(StartMode mode) const
{
    return {settingsPath, section, mode, trialSeconds};
}

SimState ActivationFixture::After() const
{
    return sim->state();
}

QList<SimCall> ActivationFixture::CallsOf(const QString& method) const
{
    return sim->state().callsOf(method);
}

QString ActivationFixture::CreateFile(const QString& relativePath) const
{
    const QString path = dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    WriteFile(path, "#!/bin/sh\n");
    return path;
}

QStringList ArgumentTexts(const SimCall& call)
{
    QStringList texts;
    // Numbers inside a list become text, so metrics read as "1,2". A bare number would give an
    // empty text.
    for (const QJsonValue& argument : call.arguments) {
        if (argument.isNull())
            texts.append(QStringLiteral("<omitted>"));
        else if (argument.isArray())
            texts.append(argument.toVariant().toStringList().join(QLatin1Char(',')));
        else
            texts.append(argument.toString());
    }
    return texts;
}

} // namespace quillon
