#include "settings/IniFile.h"
#include "settings/StartupReading.h"

#include "lang/LangText.h"

namespace quillon {

// Kept apart from the other start-up steps: it is the one that needs the text table.
void CreateMissingSections(IniFile& ini)
{
    IniBatch batch(ini);
    if (!ini.sectionExists(QStringLiteral("ProCats")))
        ini.writeString(QStringLiteral("ProCats"), QStringLiteral("1"),
                        LangText(Text::StandardCategory));
    for (int profile = 0; profile <= 5; ++profile) {
        const QString section = QString::number(profile);
        if (!ini.sectionExists(section)) {
            ini.writeBool(section, QStringLiteral("ShowInTray"), true);
            ini.writeString(section, QStringLiteral("name"), QStringLiteral("SET") + section);
        }
    }
    batch.commit();
}

} // namespace quillon
