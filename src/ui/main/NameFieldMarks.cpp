#include "ui/main/NameFieldMarks.h"

#include "lang/LangText.h"
#include "validation/Names.h"

#include <QLineEdit>

namespace quillon {

namespace {

constexpr int kNoComputerName = 1203;
constexpr int kNoWorkgroupName = 1204;
constexpr int kNoDomainName = 1205;

} // namespace

QString NameProblem(NameField field, const QString& text)
{
    if (text.isEmpty())
        return {};
    switch (field) {
    case NameField::ComputerName:
        return IsValidComputerName(text) ? QString() : LangText(kNoComputerName);
    case NameField::Workgroup:
        return IsValidWorkgroupName(text) ? QString() : LangText(kNoWorkgroupName);
    case NameField::DnsDomain:
        return IsValidDomainName(text) ? QString() : LangText(kNoDomainName);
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
