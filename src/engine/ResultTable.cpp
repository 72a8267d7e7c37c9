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
    case StepCode::UnderWay:
        return {QStringLiteral("..."), ResultColour::WindowText, false};
    case StepCode::Done:
        return Success(LangText(902));
    case StepCode::DoneRestartNeeded:
        return Success(LangText(902) + QStringLiteral(". ") + LangText(121));
    case StepCode::FileNotFound:
        return Failure(LangText(131));
    case StepCode::NetAccessDenied:
    case StepCode::AccessDenied:
        return Failure(LangText(128));
    case StepCode::NoSuchPrinter:
    case StepCode::NotAcceptable:
    case StepCode::InvalidGateway:
    case StepCode::InvalidParameter:
    case StepCode::InvalidWorkgroupName:
        return Failure(LangText(120));
    case StepCode::NotFound:
        return Failure(LangText(122));
    case StepCode::WrongPassword:
        return Failure(LangText(130));
    case StepCode::NoSuchDomain:
        return Failure(LangText(210));
    case StepCode::AlreadyJoined:
        return Failure(LangText(129));
    case StepCode::UnsupportedSystem:
        return Failure(LangText(213));
    case StepCode::Failed:
        return Failure(LangText(123));
    }
    return Failure(LangText(123) + QStringLiteral(": ")
                   + QString::number(static_cast<std::int32_t>(code)));
}

QString FailureReason(ResultRow row, StepCode code)
{
    switch (code) {
    case StepCode::NotAcceptable:
        switch (row) {
        case ResultRow::IP:
            return LangText(1123);
        case ResultRow::Gateway:
            return LangText(1125);
        case ResultRow::DNS:
            return LangText(1127);
        case ResultRow::Computername:
            return LangText(124);
        case ResultRow::Workgroup:
            return LangText(1128);
        default:
            return LangText(1126);
        }
    case StepCode::NoSuchPrinter:
        return LangText(row == ResultRow::Printer ? 1129 : 1124);
    case StepCode::InvalidGateway:
        return LangText(1125);
    case StepCode::InvalidParameter:
    case StepCode::InvalidWorkgroupName:
        return LangText(1126);
    default:
        // The configuration service's own "invalid input parameter" has no word of its own.
        return code == ToStepCode(rc::InvalidParameter) ? LangText(1126) : QString();
    }
}

RowResult RowResultFor(ResultRow row, StepCode code, const QString& reason)
{
    RowResult result{ResultWordFor(code), QString()};
    if (result.word.isError)
        result.why = reason.isEmpty() ? FailureReason(row, code) : reason;
    return result;
}

RowResult RowResultAs(StepCode code, const QString& account)
{
    ResultWord word = ResultWordFor(code);
    word.text = LangText(1200).arg(word.text, account);
    return {word, QString()};
}

ResultWord RestoredWord(bool restored)
{
    return restored ? Success(LangText(365)) : Failure(LangText(366));
}

} // namespace quillon
