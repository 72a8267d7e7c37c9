#include "engine/ResultTable.h"

#include "lang/LangText.h"

namespace quillon {

namespace {

ResultWord Success(const QString& text)
{
    return {text, ResultColour::Green, false};
}
ResultWord Failure(const QString& text)
{
    return {text, ResultColour::Red, true};
}

} // namespace

ResultWord ResultWordFor(StepCode code)
{
    switch (code) {
    case step::UnderWay:
        return {QStringLiteral("..."), ResultColour::WindowText, false};
    case 0:
        return Success(LangText(902));
    case 1:
        return Success(LangText(902) + QStringLiteral(". ") + LangText(121));
    case 2:
        return Failure(LangText(131));
    case 5:
    case 91:
        return Failure(LangText(128));
    case 66:
    case 70:
    case 71:
    case 87:
    case 2695:
        return Failure(LangText(120));
    case 94:
        return Failure(LangText(122));
    case 1323:
        return Failure(LangText(130));
    case 1355:
        return Failure(LangText(210));
    case 2691:
        return Failure(LangText(129));
    case 2698:
        return Failure(LangText(213));
    case step::Failed:
        return Failure(LangText(123));
    default:
        return Failure(LangText(123) + QStringLiteral(": ") + QString::number(code));
    }
}

} // namespace quillon
