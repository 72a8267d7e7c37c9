#include "platform/linux/session/XdgAutostart.h"

#include "platform/PlatformError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

using quillon::PlatformError;
using quillon::XdgAutostart;

namespace {

// Gives the complete expected file; exec is inserted as it stands, so callers pass it already
// quoted and escaped.
QByteArray entryFor(const QByteArray& exec)
{
    return "[Desktop Entry]\nType=Application\nName=Quillon\nExec=" + exec
        + "\nX-GNOME-Autostart-enabled=true\n";
}

TEST(XdgAutostart, WritesTheEntryWithAndWithoutHidden)
{
    TempFolder folder;
    XdgAutostart autostart(folder.path("config"));

    // The option brings its own leading blank, because it is appended directly to the program
    // path.
    ASSERT_TRUE(autostart.SetAutostart("Quillon", "/usr/bin/quillon", true, " -h"));
    EXPECT_EQ(folder.read("config/autostart/Quillon.desktop"), entryFor("/usr/bin/quillon -h"));

    // Overwrites the entry from the first call, so the old " -h" must be gone.
    ASSERT_TRUE(autostart.SetAutostart("Quillon", "/usr/bin/quillon", true, ""));
    EXPECT_EQ(folder.read("config/autostart/Quillon.desktop"), entryFor("/usr/bin/quillon"));
}

TEST(XdgAutostart, RemovalDeletesTheEntryAndToleratesItsAbsence)
{
    TempFolder folder;
    XdgAutostart autostart(folder.path("config"));
    EXPECT_TRUE(autostart.SetAutostart("Quillon", "/usr/bin/quillon", false, ""));
    EXPECT_FALSE(folder.exists("config/autostart")) << "removing must not create the folder";

    ASSERT_TRUE(autostart.SetAutostart("Quillon", "/usr/bin/quillon", true, ""));
    // An unrelated entry shows that removal deletes one file and not the folder's contents.
    folder.write("config/autostart/Other.desktop", "x");
    EXPECT_TRUE(autostart.SetAutostart("Quillon", "/usr/bin/quillon", false, ""));
    EXPECT_FALSE(folder.exists("config/autostart/Quillon.desktop"));
    EXPECT_TRUE(folder.exists("config/autostart/Other.desktop"));
}

TEST(XdgAutostart, FolderThatCannotBeMadeGivesFalse)
{
    TempFolder folder;
    // A plain file with this name blocks the creation of config/autostart.
    folder.write("config", "a file where the folder should be");
    EXPECT_FALSE(
        XdgAutostart(folder.path("config")).SetAutostart("Quillon", "/usr/bin/quillon", true, ""));
}

TEST(XdgAutostart, EntryThatCannotBeWrittenThrows)
{
    TempFolder folder;
    // A folder that is not empty takes the entry's place: it can neither be opened for writing nor
    // replaced by a file. The autostart folder itself exists, so the failure comes at the later
    // step, which throws.
    ASSERT_TRUE(QDir().mkpath(folder.path("config/autostart/Quillon.desktop/blocker")));
    EXPECT_THROW(XdgAutostart(folder.path("config"))
                     .SetAutostart("Quillon", "/usr/bin/quillon", true, " -h"),
                 PlatformError);
}

TEST(XdgAutostart, ValueNameCannotLeaveTheFolder)
{
    TempFolder folder;
    XdgAutostart autostart(folder.path("config"));
    // The value name becomes the name of the desktop file, so one with a folder part, or an empty
    // one, is refused.
    EXPECT_FALSE(autostart.SetAutostart("../evil", "/usr/bin/quillon", true, ""));
    EXPECT_FALSE(autostart.SetAutostart("", "/usr/bin/quillon", true, ""));
    EXPECT_FALSE(folder.exists("evil.desktop"));
}

TEST(XdgAutostart, FollowsXdgConfigHome)
{
    TempFolder folder;
    qputenv("XDG_CONFIG_HOME", folder.path("xdg").toLocal8Bit());
    // Built without a folder, the object takes it from the variable set just before.
    EXPECT_TRUE(XdgAutostart().SetAutostart("Quillon", "/usr/bin/quillon", true, ""));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(folder.exists("xdg/autostart/Quillon.desktop"));
}

TEST(XdgAutostart, ExecQuotesAndEscapesAsTheDesktopEntryRulesSay)
{
    // Two layers of escaping add up. Inside quotes "$" becomes "\$", and the rule for string
    // values then doubles the backslash, giving "\\$"; one backslash in the path ends up as four.
    // A line break needs just the second layer and becomes "\n". A percent sign is doubled, as it
    // would start a field code, but does not call for quotes.
    const std::pair<QString, QString> cases[] = {
        {"/opt/quillon/quillon", "/opt/quillon/quillon"},
        {"/home/ann/My Programs/quillon", "\"/home/ann/My Programs/quillon\""},
        {"/home/ann/a$b`c\"d/quillon", "\"/home/ann/a\\\\$b\\\\`c\\\\\"d/quillon\""},
        {"/home/ann/back\\slash", "\"/home/ann/back\\\\\\\\slash\""},
        {"/home/ann/100%/quillon", "/home/ann/100%%/quillon"},
        {"/home/ann/semi;colon", "\"/home/ann/semi;colon\""},
        {"/home/ann/line\nbreak", "\"/home/ann/line\\nbreak\""},
    };
    // The option stays outside the closing quote, otherwise it would become part of the program
    // path.
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(XdgAutostart::execValue(path, " -h"), exec + " -h") << path.toStdString();
}

} // namespace
