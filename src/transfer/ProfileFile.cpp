#include "transfer/ProfileFile.h"

#include "files/FileReplacement.h"
#include "platform/AdapterConfig.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "transfer/ProfileFileFormat.h"

#include <QDir>
#include <QTemporaryDir>

namespace quillon {

namespace {

const QString kDeviceKey = QStringLiteral("DeviceID");

QByteArray ExplainedKeys()
{
    QString text = QStringLiteral(
        "; A Quillon network profile: quillon --import FILE [N] stores it as profile N, and a\n"
        "; copy in the system's folder of provided profiles offers it to every user. Lines that\n"
        "; start with ; are comments. Lists end every entry with |. Booleans are 1 or 0.\n");
    QString section;
    for (const ProfileFileKey& key : ProfileFileKeys()) {
        if (key.section != section) {
            section = key.section;
            text += QStringLiteral(";\n; [%1]\n").arg(section);
        }
        text += QStringLiteral(";   %1: %2\n").arg(key.key, key.meaning);
    }
    return text.toUtf8();
}

void ThrowWriteError(const QString& path, const QString& reason)
{
    throw IniWriteError(QStringLiteral("Unable to write to %1: %2")
                            .arg(QDir::toNativeSeparators(path), reason)
                            .toStdString());
}

// The file is put together beside nothing of the user's and then replaces the target at once.
QString ScratchCopyPath(const QTemporaryDir& scratch)
{
    return scratch.filePath(QStringLiteral("profile.ini"));
}

} // namespace

ProfileFile ProfileFileOf(const IniFile& settings, const QString& section,
                          const AdapterConfigService& adapters)
{
    ProfileFile file;
    file.profile = LoadProfile(settings, section, ProfileReader::Activation);
    file.profile.showInTray = ReadShowInTray(settings, section);
    file.networkCheck = ReadProfileNetworkCheck(settings, section);
    const AdapterEntry entry = ReadProfileAdapter(settings, file.profile);
    file.adapter.macAddress = entry.macAddress;
    if (!entry.settingId.isEmpty())
        file.adapter.name = adapters.ConnectionName(entry.settingId);
    return file;
}

void WriteProfileFile(const QString& path, const ProfileFile& file)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        ThrowWriteError(path, scratch.errorString());
    const QString scratchPath = ScratchCopyPath(scratch);
    if (const FileOutcome made = ReplaceOwnFile(scratchPath, ExplainedKeys()); !made.ok())
        ThrowWriteError(path, made.reason);
    {
        IniFile ini(scratchPath);
        IniBatch batch(ini);
        ini.writeString(kFormatSection, kFormatKey, kProfileFileFormat);
        ini.writeString(kAdapterSection, kAdapterNameKey, file.adapter.name);
        ini.writeString(kAdapterSection, kAdapterMacKey, file.adapter.macAddress);
        WriteProfile(ini, kProfileSection, file.profile);
        // The adapter's place in this machine's table means nothing on another.
        ini.deleteKey(kProfileSection, kDeviceKey);
        WriteProfileScripts(ini, kProfileSection, file.profile.scripts);
        WriteShowInTray(ini, kProfileSection, file.profile.showInTray);
        WriteProfileNetworkCheck(ini, kProfileSection, file.networkCheck);
        batch.commit();
    }
    QByteArray contents;
    if (const FileOutcome read = ReadOwnFile(scratchPath, contents); !read.ok())
        ThrowWriteError(path, read.reason);
    if (const FileOutcome written = ReplaceOwnFile(path, contents); !written.ok())
        ThrowWriteError(path, written.reason);
}

std::variant<ProfileFile, ProfileFileProblem> ReadProfileFile(const QString& path)
{
    QByteArray contents;
    if (const FileOutcome read = ReadOwnFile(path, contents); !read.ok())
        return ProfileFileProblem{0, read.reason};
    if (contents.isEmpty())
        return ProfileFileProblem{0, QStringLiteral("the file is empty or not there")};
    if (const std::optional<ProfileFileProblem> problem = CheckProfileFile(contents))
        return *problem;
    // Read from the very bytes that were checked, not from the file again.
    QTemporaryDir scratch;
    const QString scratchPath = ScratchCopyPath(scratch);
    if (!scratch.isValid() || !ReplaceOwnFile(scratchPath, contents).ok())
        return ProfileFileProblem{0, QStringLiteral("no room for a scratch copy")};
    const IniFile ini(scratchPath);
    ProfileFile file;
    file.profile = LoadProfile(ini, kProfileSection, ProfileReader::Activation);
    file.profile.deviceId = QStringLiteral("-1");
    file.profile.showInTray = ReadShowInTray(ini, kProfileSection);
    file.networkCheck = ReadProfileNetworkCheck(ini, kProfileSection);
    file.adapter = {ini.readString(kAdapterSection, kAdapterNameKey, {}),
                    ini.readString(kAdapterSection, kAdapterMacKey, {})};
    return file;
}

void StoreProfileFile(IniFile& settings, const QString& section, const ProfileFile& file,
                      const QString& deviceId)
{
    Profile profile = file.profile;
    profile.deviceId = deviceId;
    IniBatch batch(settings);
    settings.eraseSection(section);
    WriteProfile(settings, section, profile);
    WriteProfileScripts(settings, section, profile.scripts);
    WriteShowInTray(settings, section, profile.showInTray);
    WriteProfileNetworkCheck(settings, section, file.networkCheck);
    batch.commit();
}

} // namespace quillon
