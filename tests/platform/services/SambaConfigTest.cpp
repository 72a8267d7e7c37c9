#include "platform/linux/identity/SambaConfig.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using quillon::SambaConfig;

namespace {

// One edit: the file text before, the parameter and value to set, and the exact file text expected
// after. An empty value asks for removal.
struct EditCase {
    const char* name;
    const char* before;
    const char* parameter;
    const char* value;
    const char* after;
};

const EditCase EditCases[] = {
    {"replaces in place, keeps comments and other sections",
     "# Samba\n[global]\n; the group\n   workgroup = OLD\n   security = user\n\n[homes]\n   "
     "browseable = no\n",
     "workgroup", "NEW",
     "# Samba\n[global]\n; the group\n\tworkgroup = NEW\n   security = user\n\n[homes]\n   "
     "browseable = no\n"},
    {"names match without regard to case and blanks", "[Global]\n  WINS  Server = 10.0.0.1\n",
     "wins server", "10.0.0.2", "[Global]\n\twins server = 10.0.0.2\n"},
    {"name written without blanks still matches", "[global]\nwinsserver = 10.0.0.1\n",
     "wins server", "10.0.0.3", "[global]\n\twins server = 10.0.0.3\n"},
    {"[globals] is the global section too", "[globals]\nworkgroup = A\n", "workgroup", "B",
     "[globals]\n\tworkgroup = B\n"},
    {"a new parameter goes after the last one of [global]",
     "[global]\n\tsecurity = user\n# trailing remark\n[printers]\n\tpath = /var/spool\n",
     "workgroup", "WG",
     "[global]\n\tsecurity = user\n\tworkgroup = WG\n# trailing remark\n[printers]\n\tpath = "
     "/var/spool\n"},
    {"[global] is created at the top when missing", "[homes]\n\tworkgroup = NOT-GLOBAL\n",
     "workgroup", "WG", "[global]\n\tworkgroup = WG\n[homes]\n\tworkgroup = NOT-GLOBAL\n"},
    {"lines before the first section are global", "workgroup = PRE\n[homes]\n\tpath = /h\n",
     "workgroup", "WG", "\tworkgroup = WG\n[homes]\n\tpath = /h\n"},
    {"an empty value removes every occurrence",
     "[global]\n\tworkgroup = A\n\tsecurity = user\n[global]\n\tworkgroup = B\n", "workgroup", "",
     "[global]\n\tsecurity = user\n[global]\n"},
    {"duplicates collapse into the first one",
     "[global]\n\tworkgroup = A\n[homes]\n\tpath = /h\n[global]\n\tworkgroup = B\n", "workgroup",
     "C", "[global]\n\tworkgroup = C\n[homes]\n\tpath = /h\n[global]\n"},
    {"a continued line is replaced whole",
     "[global]\n\twins server = 10.0.0.1 \\\n\t\t10.0.0.2\n\tsecurity = user\n", "wins server",
     "10.0.0.9", "[global]\n\twins server = 10.0.0.9\n\tsecurity = user\n"},
    {"a file without a final line break", "[global]\n\tsecurity = user", "workgroup", "WG",
     "[global]\n\tsecurity = user\n\tworkgroup = WG\n"},
    {"a commented-out parameter is left alone", "[global]\n#\tworkgroup = OLD\n", "workgroup", "WG",
     "[global]\n\tworkgroup = WG\n#\tworkgroup = OLD\n"},
};

// GoogleTest finds this overload through the namespace of EditCase and shows the case name in its
// output instead of raw pointers.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::string(c.name));
}

class SambaConfigEdit : public testing::TestWithParam<EditCase> { };

TEST_P(SambaConfigEdit, ChangesOnlyTheParameter)
{
    const EditCase& c = GetParam();
    TempFolder folder;
    folder.write("smb.conf", c.before);
    SambaConfig config(folder.path("smb.conf"));

    // Stops here on an error, as the comparisons below mean something only after a successful
    // edit.
    ASSERT_EQ(config.setGlobalValue(QString::fromUtf8(c.parameter), QString::fromUtf8(c.value)), 0);

    EXPECT_EQ(folder.read("smb.conf").toStdString(), std::string(c.after));
    // After a removal the parameter is absent, and absent reads as the empty string, so the same
    // check fits those cases too.
    EXPECT_EQ(config.globalValue(QString::fromUtf8(c.parameter)).toStdString(),
              std::string(c.value));
}

INSTANTIATE_TEST_SUITE_P(Table, SambaConfigEdit, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             // Test names may not hold blanks or punctuation, so the index is
                             // used: the first row is "case0".
                             return "case" + std::to_string(info.index);
                         });

TEST(SambaConfig, ReadsAsSambaDoes)
{
    TempFolder folder;
    // The global section appears in three forms: lines before any header, [global], and [ GLOBAL ]
    // with blanks and capitals. Line ends are mixed on purpose, and the value under [homes] must
    // not count.
    folder.write("smb.conf",
                 "workgroup = FIRST\r\n"
                 "[global]\r\n"
                 "\twins server = 10.0.0.1 \\\n"
                 "\t\t10.0.0.2\n"
                 "[homes]\n"
                 "\tworkgroup = HOMES\n"
                 "[ GLOBAL ]\n"
                 "\tWorkGroup =   LAST  \n");
    const SambaConfig config(folder.path("smb.conf"));

    EXPECT_EQ(config.globalValue("workgroup"), "LAST"); // a later setting overrides
    // Joining drops the backslash and the line break but keeps the blank before them and the two
    // tabs after, hence " \t\t" in the middle.
    EXPECT_EQ(config.globalValue("wins server"), "10.0.0.1 \t\t10.0.0.2");
    EXPECT_EQ(config.globalValue("security"), "");
}

TEST(SambaConfig, MissingFileReadsEmptyAndIsCreatedOnSet)
{
    TempFolder folder;
    SambaConfig config(folder.path("smb.conf"));
    EXPECT_EQ(config.globalValue("workgroup"), "");

    // Removing from a file that does not exist counts as success.
    EXPECT_EQ(config.setGlobalValue("wins server", ""), 0);
    EXPECT_FALSE(folder.exists("smb.conf")) << "removing nothing must not create the file";

    ASSERT_EQ(config.setGlobalValue("workgroup", "WG"), 0);
    EXPECT_EQ(folder.read("smb.conf"), "[global]\n\tworkgroup = WG\n");
}

TEST(SambaConfig, MissingFolderGivesItsErrno)
{
    TempFolder folder;
    SambaConfig config(folder.path("samba/smb.conf"));
    // The missing parent folder is reported, not created.
    EXPECT_EQ(config.setGlobalValue("workgroup", "WG"), ENOENT);
    EXPECT_FALSE(folder.exists("samba"));
}

TEST(SambaConfig, RefusesTextThatWouldChangeOtherLines)
{
    const char* const before = "[global]\n\tworkgroup = WG\n";
    // A line break in a value would start a new line, here even a new section, and a final
    // backslash would pull the next line into the value. Names with "=", "[" or "#" would be read
    // back as something other than the parameter that was asked for.
    const std::pair<const char*, const char*> refused[] = {
        {"workgroup", "A\n[homes]"},
        {"workgroup", "A\rB"},
        {"workgroup", "A \\"},
        {"a = b", "x"},
        {"[homes]", "x"},
        {"# note", "x"},
        {"", "x"},
        {"x\ny", "z"},
    };
    for (const auto& [parameter, value] : refused) {
        // A new file for each pair, so one wrongly accepted edit cannot disturb the next check.
        TempFolder folder;
        folder.write("smb.conf", before);
        SambaConfig config(folder.path("smb.conf"));
        EXPECT_EQ(config.setGlobalValue(parameter, value), EINVAL) << parameter << " = " << value;
        EXPECT_EQ(folder.read("smb.conf"), before);
    }
}

TEST(SambaConfig, ReplacementKeepsModeAndFollowsALink)
{
    TempFolder folder;
    folder.write("real.conf", "[global]\n");
    ::chmod(folder.path("real.conf").toLocal8Bit().constData(), 0640);
    // The edit goes through this link; replacing the link itself would leave real.conf with its
    // old text.
    ASSERT_TRUE(QFile::link(folder.path("real.conf"), folder.path("smb.conf")));

    ASSERT_EQ(SambaConfig(folder.path("smb.conf")).setGlobalValue("workgroup", "WG"), 0);

    EXPECT_TRUE(QFileInfo(folder.path("smb.conf")).isSymLink());
    EXPECT_EQ(folder.read("real.conf"), "[global]\n\tworkgroup = WG\n");
    struct stat info { };
    ASSERT_EQ(::stat(folder.path("real.conf").toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0640 differs from the common
    // modes of new files, 0644 and 0600, so it shows that the old mode was carried over.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace
