#pragma once

#include <QString>
#include <optional>
#include <variant>

namespace quillon {

class IniFile;

inline const QString kSettingsSection = QStringLiteral("Settings");

// Every key of section "Settings".
enum class SettingKey {
    LastActive,
    Language,
    Top,
    Left,
    CurrentTab,
    Devices,
    SilentMode,
    MinimizeNotExit,
    Autostart,
    AutostartMinimized,
    ADontShow,
    AName,
    ADomain,
    APass,
    WebSite,
    ContactMail,
    AskToKeep,
    AskToKeepSeconds,
    NetworkCheck,
    RecognizeNetworks,
};

enum class SettingType { Text, Integer, Boolean };

// A default as the reader takes it: text, integer or boolean.
using SettingValue = std::variant<const char*, int, bool>;

// One key: its stored name, type and the default of an absent (or, for numbers, malformed)
// value. Where one reader takes another default for the same key, `otherDefault` holds it and
// `otherReader` says who reads so; both defaults are behaviour.
struct SettingDefinition {
    SettingKey key;
    const char* name;
    SettingType type;
    SettingValue defaultValue;
    std::optional<SettingValue> otherDefault;
    const char* otherReader;
};

const SettingDefinition& DefinitionOf(SettingKey key);
QString SettingName(SettingKey key);

// Which of a key's defaults a read takes.
enum class SettingDefault { Usual, Other };

// Each read takes the default the table gives for the key; a read with a default of another
// type than the one asked for is a programming error and throws std::bad_variant_access.
QString ReadTextSetting(const IniFile& ini, SettingKey key,
                        SettingDefault which = SettingDefault::Usual);
int ReadIntegerSetting(const IniFile& ini, SettingKey key,
                       SettingDefault which = SettingDefault::Usual);
bool ReadBoolSetting(const IniFile& ini, SettingKey key,
                     SettingDefault which = SettingDefault::Usual);
bool HasSetting(const IniFile& ini, SettingKey key);

void WriteTextSetting(IniFile& ini, SettingKey key, const QString& value);
void WriteIntegerSetting(IniFile& ini, SettingKey key, int value);
void WriteBoolSetting(IniFile& ini, SettingKey key, bool value);

} // namespace quillon
