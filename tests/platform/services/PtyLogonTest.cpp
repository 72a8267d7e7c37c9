#include "platform/linux/session/PtyLogon.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quillon::PtyLogon;

namespace {

// Acts like su at a terminal: prompts, reads the answer with echo off, exits 0 when it is right.
PtyLogon::Result promptingProgram(const char* expected, QByteArray answer,
                                  const char* prompt = "Password: ")
{
    // Echo goes off before the prompt appears, so the typed answer is not sent back. Both texts
    // are placed inside single quotes in the script and therefore must not contain one themselves.
    const std::string script = std::string("stty -echo; printf '%s' '") + prompt
        + "'; read answer; [ \"$answer\" = '" + expected
        + "' ] && exit 0; echo 'su: Authentication failure'; exit 1";
    // The script finds stty through this PATH.
    return PtyLogon::run({"/bin/sh", "-c", script}, {"PATH=/usr/bin:/bin"}, std::move(answer), 10s);
}

TEST(PtyLogon, TypesTheSecretAtThePrompt)
{
    const PtyLogon::Result right = promptingProgram("s3cret with spaces", "s3cret with spaces");
    EXPECT_EQ(right.outcome, PtyLogon::Outcome::Exited);
    EXPECT_TRUE(right.prompted);
    EXPECT_EQ(right.exitStatus, 0);

    const PtyLogon::Result wrong = promptingProgram("s3cret", "guess");
    EXPECT_TRUE(wrong.prompted);
    // The failure message has a colon in its middle but not at its end, so it is not taken for a
    // second prompt.
    EXPECT_EQ(wrong.exitStatus, 1);
}

TEST(PtyLogon, RecognisesAPromptInAnotherLanguage)
{
    EXPECT_EQ(promptingProgram("geheim", "geheim", "Mot de passe : ").exitStatus, 0);
}

TEST(PtyLogon, SecondPromptEndsTheProgramAtOnce)
{
    // The bare echo ends the first prompt's line, so "New password: " stands on a line of its own.
    // Nobody answers it: the run ends with AskedAgain rather than waiting in the second read.
    const std::string script =
        "stty -echo; printf 'Password: '; read a; echo; printf 'New password: '; read b; exit 0";
    const PtyLogon::Result result = PtyLogon::run({"/bin/sh", "-c", script}, {}, "old", 10s);
    EXPECT_EQ(result.outcome, PtyLogon::Outcome::AskedAgain);
    EXPECT_TRUE(result.prompted);
}

TEST(PtyLogon, ProgramThatDoesNotPromptJustEnds)
{
    const PtyLogon::Result result =
        PtyLogon::run({"/bin/sh", "-c", "echo started; exit 0"}, {}, "unused", 10s);
    EXPECT_EQ(result.outcome, PtyLogon::Outcome::Exited);
    EXPECT_FALSE(result.prompted);
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(PtyLogon, ProgramThatHangsIsKilledAtTheTimeout)
{
    // The program would sleep 30 seconds, a hundred times the limit.
    const PtyLogon::Result result = PtyLogon::run({"/bin/sleep", "30"}, {}, "unused", 300ms);
    EXPECT_EQ(result.outcome, PtyLogon::Outcome::TimedOut);
}

TEST(PtyLogon, PromptIsTheLastLineEndingInAColon)
{
    // Blanks around the colon are accepted, but a line break after it or a colon without text
    // before it is not a prompt.
    EXPECT_TRUE(PtyLogon::endsWithPrompt("Password: "));
    EXPECT_TRUE(PtyLogon::endsWithPrompt("Passwort:"));
    EXPECT_TRUE(PtyLogon::endsWithPrompt("Mot de passe : "));
    EXPECT_FALSE(PtyLogon::endsWithPrompt("su: warning: cannot change directory\n"));
    EXPECT_FALSE(PtyLogon::endsWithPrompt("Password"));
    EXPECT_FALSE(PtyLogon::endsWithPrompt(": "));
    EXPECT_FALSE(PtyLogon::endsWithPrompt(""));
}

} // namespace
