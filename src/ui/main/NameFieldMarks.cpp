#include "ui/main/NameFieldMarks.h"

#include "lang/LangText.h"
#include "validation/Names.h"

#include <QLineEdit>

namespace quillon {

QString NameProblem(NameField field, const QString& text)
{
    if (text.isEmpty())
        return {};
    switch (field) {
    case NameField::ComputerName:
        return IsValidComputerName(text) ? QString() : LangText(Text::PcNameRule);
    case NameField::Workgroup:
        return IsValidWorkgroupName(text) ? QString() : LangText(Text::WorkgroupRule);
    case NameField::DnsDomain:
        return IsValidDomainName(text) ? QString() : LangText(Text::DnsDomainRule);
    }
    return {};
}

void MarkNameField(QLineEdit& edit, const QString& problem, const QString& ownTip)
{
    edit.setStyleSheet(problem.isEmpty() ? QString()
                                         : QStringLiteral("QLineEdit { border: 1px solid "
                                                          "#c00000; }"));
    edit.setToolTip(problem.isEmpty() ? ownTip : problem);
}

} // namespace quillon
