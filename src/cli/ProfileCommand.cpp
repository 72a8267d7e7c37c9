/*
 * Recognizes the starts that handle profiles without applying one and splits them into a kind, the
 * operands and the JSON choice. The flag has to be the first argument after the program; any other
 * start yields nothing, which leaves it to the caller. Operands are passed on in order and
 * unchecked.
 */
#include "cli/ProfileCommand.h"

namespace quillon {

namespace {

const QString kJson = QStringLiteral("--json");
const QString kCheck = QStringLiteral("--check");

std::optional<ProfileCommandKind> KindOf(const QString& flag, bool check)
{
    if (flag == QLatin1String("--export"))
        return ProfileCommandKind::Export;
    if (flag == QLatin1String("--import"))
        return ProfileCommandKind::Import;
    if (flag == QLatin1String("--list"))
        return ProfileCommandKind::List;
    if (flag == QLatin1String("--show"))
        return ProfileCommandKind::Show;
    // Plain -as falls through to nothing, so a start that applies a profile is not taken for a
    // check.
    if (flag == QLatin1String("-as") && check)
        return ProfileCommandKind::Check;
    return std::nullopt;
}

} // namespace

std::optional<ProfileCommand> ReadProfileCommand(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    const QStringList rest = arguments.mid(2);
    const std::optional<ProfileCommandKind> kind = KindOf(arguments.at(1), rest.contains(kCheck));
    if (!kind)
        return std::nullopt;
    ProfileCommand command{*kind, {}, false};
    // Both switches may stand anywhere after the flag: "--export 3 --json out.ini" leaves the
    // operands "3" and "out.ini". An unknown switch stays among the operands.
    for (const QString& argument : rest) {
        if (argument == kJson)
            command.json = true;
        else if (argument != kCheck)
            command.operands.append(argument);
    }
    return command;
}

} // namespace quillon
