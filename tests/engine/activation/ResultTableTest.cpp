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
    const WordCase cases[] = {
        {-2, "...", ResultColour::WindowText, false},
        {0, "OK", ResultColour::Green, false},
        {1, "OK. Reboot", ResultColour::Green, false},
        {2, "File not found", ResultColour::Red, true},
        {5, "Access denied", ResultColour::Red, true},
        {91, "Access denied", ResultColour::Red, true},
        {66, "Invalid", ResultColour::Red, true},
        {70, "Invalid", ResultColour::Red, true},
        {71, "Invalid", ResultColour::Red, true},
        {87, "Invalid", ResultColour::Red, true},
        {2695, "Invalid", ResultColour::Red, true},
        {94, "No Connection", ResultColour::Red, true},
        {1323, "Wrong password", ResultColour::Red, true},
        {1355, "No such domain", ResultColour::Red, true},
        {2691, "Already joined", ResultColour::Red, true},
        {2698, "Windows version!", ResultColour::Red, true},
        {-3, "Error", ResultColour::Red, true},
        {65, "Error: 65", ResultColour::Red, true},
        {81, "Error: 81", ResultColour::Red, true},
        {-1, "Error: -1", ResultColour::Red, true},
    };
    for (const WordCase& c : cases) {
        const ResultWord word = ResultWordFor(c.code);
        EXPECT_EQ(word.text, QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(word.colour, c.colour) << c.code;
        EXPECT_EQ(word.isError, c.isError) << c.code;
    }
}

TEST(ResultTable, UnsignedServiceCodesReadAsSignedValues)
{
    EXPECT_EQ(ToStepCode(0xFFFFFFFFu), -1);
    EXPECT_EQ(ToStepCode(0xFFFFFFFDu), step::Failed);
    EXPECT_EQ(ResultWordFor(ToStepCode(0x80000000u)).text, QStringLiteral("Error: -2147483648"));
}

TEST(StartMode, FirstArgumentComparedExactly)
{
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
