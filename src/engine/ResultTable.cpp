/*
 * Turns step codes into what a result row shows: a word with its colour and error flag, and for
 * errors a reason. Several codes share one word, so the reason is looked up by row and code
 * together. RowResultFor joins the two lookups, and a reason given by the caller goes before the
 * table's own.
 */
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
        return Success(LangText(Text::Ok));
    // Counts as a success: the row is green and carries no reason, and the need to restart is said
    // only in the word.
    case StepCode::DoneRestartNeeded:
        return Success(LangText(Text::Ok) + QStringLiteral(". ") + LangText(Text::Reboot));
    case StepCode::FileNotFound:
        return Failure(LangText(Text::FileNotFound));
    case StepCode::NetAccessDenied:
    case StepCode::AccessDenied:
        return Failure(LangText(Text::AccessDenied));
    case StepCode::NoSuchPrinter:
    case StepCode::NotAcceptable:
    case StepCode::InvalidGateway:
    case StepCode::InvalidParameter:
    case StepCode::InvalidWorkgroupName:
        return Failure(LangText(Text::Invalid));
    case StepCode::NotFound:
        return Failure(LangText(Text::NoConnection));
    case StepCode::WrongPassword:
        return Failure(LangText(Text::WrongPassword));
    case StepCode::NoSuchDomain:
        return Failure(LangText(Text::NoSuchDomain));
    case StepCode::AlreadyJoined:
        return Failure(LangText(Text::AlreadyJoined));
    case StepCode::UnsupportedSystem:
        return Failure(LangText(Text::WindowsVersion));
    case StepCode::Failed:
        return Failure(LangText(Text::Error));
    case StepCode::NotApplied:
        return Failure(LangText(Text::NotApplied));
    }
    // Reached by values without an enumerator, which ToStepCode can produce from a platform code.
    // A code of 68, for example, shows the error word followed by ": 68", so the number is not
    // lost.
    return Failure(LangText(Text::Error) + QStringLiteral(": ")
                   + QString::number(static_cast<std::int32_t>(code)));
}

QString FailureReason(ResultRow row, StepCode code)
{
    switch (code) {
    // This code is shared by refused values of different groups, so the row decides what was wrong
    // with the value.
    case StepCode::NotAcceptable:
        switch (row) {
        case ResultRow::IP:
            return LangText(Text::InvalidAddress);
        case ResultRow::Gateway:
            return LangText(Text::InvalidGateway);
        case ResultRow::DNS:
            return LangText(Text::InvalidDnsServer);
        case ResultRow::Computername:
            return LangText(Text::NameEqualsWorkgroup);
        case ResultRow::Workgroup:
            return LangText(Text::WorkgroupTooLong);
        default:
            return LangText(Text::InvalidGroupValue);
        }
    // The number 66 has two meanings: on the printer row it is a missing printer, on other rows
    // the configuration service's invalid subnet mask.
    case StepCode::NoSuchPrinter:
        return LangText(row == ResultRow::Printer ? Text::PrinterNotInstalled : Text::InvalidMask);
    case StepCode::InvalidGateway:
        return LangText(Text::InvalidGateway);
    case StepCode::InvalidParameter:
    case StepCode::InvalidWorkgroupName:
        return LangText(Text::InvalidGroupValue);
    case StepCode::NotApplied:
        return LangText(Text::NotAppliedOtherRefused);
    default:
        // The configuration service's own "invalid input parameter" has no word of its own.
        return code == ToStepCode(rc::InvalidParameter) ? LangText(Text::InvalidGroupValue)
                                                        : QString();
    }
}

RowResult RowResultFor(ResultRow row, StepCode code, const QString& reason)
{
    RowResult result{ResultWordFor(code), QString()};
    // A success drops REASON, so WHY is filled only for errors; it may still be empty when the
    // table has nothing to add to the word.
    if (result.word.isError)
        result.why = reason.isEmpty() ? FailureReason(row, code) : reason;
    return result;
}

RowResult RowResultAs(StepCode code, const QString& account)
{
    ResultWord word = ResultWordFor(code);
    // Both places are filled in one call, so a "%1" or "%2" inside the account name is not taken
    // for a place to fill. Colour and error flag stay those of the code.
    word.text = LangText(Text::DoneAs).arg(word.text, account);
    return {word, QString()};
}

ResultWord RestoredWord(bool restored)
{
    return restored ? Success(LangText(Text::Restored)) : Failure(LangText(Text::NotRestored));
}

} // namespace quillon
