/*
 * Pins three plain conversions: a step's code to its word, colour and error flag, an unsigned
 * service code to a StepCode, and the first command-line argument to a start mode. They are called
 * directly, without the activation fixture or a simulated machine. The texts are compared exactly,
 * so a change of wording has to be made here as well.
 */
#include "engine/ResultTable.h"
#include "engine/StartMode.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct WordCase {
    StepCode code;
    const char* text;
    ResultColour colour;
    bool isError;
};

TEST(ResultTable, EveryCodeHasItsWordColourAndErrorFlag)
{
    // The last three rows have no word of their own and fall back to "Error: " with the signed
    // number, while Failed reads "Error" alone. Several codes share one word, such as the two for
    // denied access.
    const WordCase cases[] = {
        {StepCode::UnderWay, "...", ResultColour::WindowText, false},
        {StepCode::Done, "OK", ResultColour::Green, false},
        {StepCode::DoneRestartNeeded, "OK. Reboot", ResultColour::Green, false},
        {StepCode::FileNotFound, "File not found", ResultColour::Red, true},
        {StepCode::NetAccessDenied, "Access denied", ResultColour::Red, true},
        {StepCode::AccessDenied, "Access denied", ResultColour::Red, true},
        {StepCode::NoSuchPrinter, "Invalid", ResultColour::Red, true},
        {StepCode::NotAcceptable, "Invalid", ResultColour::Red, true},
        {StepCode::InvalidGateway, "Invalid", ResultColour::Red, true},
        {StepCode::InvalidParameter, "Invalid", ResultColour::Red, true},
        {StepCode::InvalidWorkgroupName, "Invalid", ResultColour::Red, true},
        {StepCode::NotFound, "No Connection", ResultColour::Red, true},
        {StepCode::WrongPassword, "Wrong password", ResultColour::Red, true},
        {StepCode::NoSuchDomain, "No such domain", ResultColour::Red, true},
        {StepCode::AlreadyJoined, "Already joined", ResultColour::Red, true},
        {StepCode::UnsupportedSystem, "Windows version!", ResultColour::Red, true},
        {StepCode::Failed, "Error", ResultColour::Red, true},
        {StepCode{65}, "Error: 65", ResultColour::Red, true},
        {StepCode{81}, "Error: 81", ResultColour::Red, true},
        {StepCode{-1}, "Error: -1", ResultColour::Red, true},
    };
    for (const WordCase& c : cases) {
        const ResultWord word = ResultWordFor(c.code);
        // The code is printed on failure because the word alone would not tell which of the rows
        // with "Invalid" went wrong.
        EXPECT_EQ(word.text, QString::fromUtf8(c.text)) << static_cast<int>(c.code);
        EXPECT_EQ(word.colour, c.colour) << static_cast<int>(c.code);
        EXPECT_EQ(word.isError, c.isError) << static_cast<int>(c.code);
    }
}

TEST(ResultTable, UnsignedServiceCodesReadAsSignedValues)
{
    EXPECT_EQ(ToStepCode(0xFFFFFFFFu), StepCode{-1});
    // 0xFFFFFFFD is 2^32 - 3, which read as a signed 32-bit number is -3, the value of Failed. In
    // the same way 0x80000000 becomes the lowest such number, -2147483648.
    EXPECT_EQ(ToStepCode(0xFFFFFFFDu), StepCode::Failed);
    EXPECT_EQ(ResultWordFor(ToStepCode(0x80000000u)).text, QStringLiteral("Error: -2147483648"));
}

TEST(StartMode, FirstArgumentComparedExactly)
{
    // Case, a trailing blank or a further dash makes an argument count as none. "-ash" begins with
    // "-as" and still gives Normal, so a comparison by prefix would fail here.
    const std::pair<const char*, StartMode> cases[] = {
        {"-a", StartMode::Activate}, {"-as", StartMode::ActivateSilent}, {"-h", StartMode::Hidden},
        {"-A", StartMode::Normal},   {"-AS", StartMode::Normal},         {"-H", StartMode::Normal},
        {"", StartMode::Normal},     {"-a ", StartMode::Normal},         {"--a", StartMode::Normal},
        {"-ash", StartMode::Normal},
    };
    for (const auto& [argument, mode] : cases)
        EXPECT_EQ(StartModeFromArgument(QString::fromUtf8(argument)), mode) << argument;
}

} // namespace
} // namespace quillon
