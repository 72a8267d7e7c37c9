#include "settings/SettingsKeys.h"

#include "settings/IniFile.h"

#include <array>
#include <cstddef>

namespace quillon {

namespace {

using enum SettingKey;
using enum SettingType;

constexpr std::array kSettings{
    SettingDefinition{LastActive, "LastActive", Text, "0", -1, "the tray menu, as an integer"},
    SettingDefinition{Language, "Language", Text, "en", {}, nullptr},
    SettingDefinition{Top, "Top", Integer, 200, {}, nullptr},
    SettingDefinition{Left, "Left", Integer, 200, {}, nullptr},
    SettingDefinition{CurrentTab, "CurrentTab", Integer, 1, {}, nullptr},
    SettingDefinition{Devices, "Devices", Integer, 0, {}, nullptr},
    SettingDefinition{SilentMode, "SilentMode", Boolean, false, {}, nullptr},
    // Absent means the close question was never asked.
    SettingDefinition{MinimizeNotExit, "MinimizeNotExit", Boolean, false, true,
                      "the main window's close logic"},
    SettingDefinition{Autostart, "Autostart", Boolean, false, {}, nullptr},
    SettingDefinition{AutostartMinimized, "AutostartMinimized", Boolean, false, {}, nullptr},
    SettingDefinition{ADontShow, "ADontShow", Boolean, false, {}, nullptr},
    // The administrator account, each enciphered as hexadecimal text.
    SettingDefinition{AName, "AName", Text, "", {}, nullptr},
    SettingDefinition{ADomain, "ADomain", Text, "", {}, nullptr},
    SettingDefinition{APass, "APass", Text, "", {}, nullptr},
    // What the options window links to.
    SettingDefinition{WebSite, "WebSite", Text, "https://quillon.example.org", {}, nullptr},
    SettingDefinition{ContactMail, "ContactMail", Text, "quillon@example.org", {}, nullptr},
    // After an activation, ask whether to keep the new settings; without an answer within the
    // seconds (10 to 600) the old ones come back.
    SettingDefinition{AskToKeep, "AskToKeep", Boolean, false, {}, nullptr},
    SettingDefinition{AskToKeepSeconds, "AskToKeepSeconds", Integer, 30, {}, nullptr},
    // After every activation, check that the new network answers; on trial, a failed check
    // restores at once.
    SettingDefinition{NetworkCheck, "NetworkCheck", Boolean, false, {}, nullptr},
    // When a link comes up on a network a profile belongs to, act as that profile says.
    SettingDefinition{RecognizeNetworks, "RecognizeNetworks", Boolean, true, {}, nullptr},
};

// Asks which alternative the variant holds and converts nothing: a Boolean row with the default 0
// holds an int and fails.
constexpr bool HoldsType(const SettingValue& value, SettingType type)
{
    switch (type) {
    case Text:
        return std::holds_alternative<const char*>(value);
    case Integer:
        return std::holds_alternative<int>(value);
    case Boolean:
        return std::holds_alternative<bool>(value);
    }
    return false;
}

// The table is indexed by key, and each usual default has the key's type.
constexpr bool TableIsConsistent()
{
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (static_cast<std::size_t>(kSettings[i].key) != i)
            return false;
        if (!HoldsType(kSettings[i].defaultValue, kSettings[i].type))
            return false;
        if (kSettings[i].otherDefault.has_value() != (kSettings[i].otherReader != nullptr))
            return false;
    }
    return kSettings.size() == static_cast<std::size_t>(RecognizeNetworks) + 1;
}
static_assert(TableIsConsistent());

// The reference points into the static table and stays valid. Asking for Other on a key without a
// second default throws std::bad_optional_access.
const SettingValue& DefaultOf(SettingKey key, SettingDefault which)
{
    const SettingDefinition& definition = DefinitionOf(key);
    return which == SettingDefault::Other ? definition.otherDefault.value()
                                          : definition.defaultValue;
}

} // namespace

const SettingDefinition& DefinitionOf(SettingKey key)
{
    return kSettings[static_cast<std::size_t>(key)];
}

QString SettingName(SettingKey key)
{
    return QLatin1String(DefinitionOf(key).name);
}

QString ReadTextSetting(const IniFile& ini, SettingKey key, SettingDefault which)
{
    return ini.readString(kSettingsSection, SettingName(key),
                          QString::fromUtf8(std::get<const char*>(DefaultOf(key, which))));
}

// LastActive can be read here only with SettingDefault::Other; its usual default is text, so
// std::get<int> would throw.
int ReadIntegerSetting(const IniFile& ini, SettingKey key, SettingDefault which)
{
    return ini.readInteger(kSettingsSection, SettingName(key),
                           std::get<int>(DefaultOf(key, which)));
}

bool ReadBoolSetting(const IniFile& ini, SettingKey key, SettingDefault which)
{
    return ini.readBool(kSettingsSection, SettingName(key), std::get<bool>(DefaultOf(key, which)));
}

// Tells an absent key from one stored with its default, which a read cannot do: a MinimizeNotExit
// of false may be an answer or no answer yet.
bool HasSetting(const IniFile& ini, SettingKey key)
{
    return ini.valueExists(kSettingsSection, SettingName(key));
}

// The writers do not consult the table's type, so the caller must pick the one that matches how
// the key is read.
void WriteTextSetting(IniFile& ini, SettingKey key, const QString& value)
{
    ini.writeString(kSettingsSection, SettingName(key), value);
}

void WriteIntegerSetting(IniFile& ini, SettingKey key, int value)
{
    ini.writeInteger(kSettingsSection, SettingName(key), value);
}

void WriteBoolSetting(IniFile& ini, SettingKey key, bool value)
{
    ini.writeBool(kSettingsSection, SettingName(key), value);
}

} // namespace quillon
