#include "platform/linux/identity/LinuxMachineIdentity.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using quillon::LinuxMachineIdentity;

namespace {

// Windows result numbers that JoinWorkgroup returns, with 0 for success.
constexpr std::int32_t Done = 0;
constexpr std::int32_t PathNotFound = 3;
constexpr std::int32_t InvalidName = 2695;

struct JoinCase {
    const char* name;
    std::int32_t expected;
};

// The last four read as "WG" or turn around: a right-to-left override, a zero-width space, a
// line separator, a zero-width no-break space.
const JoinCase JoinCases[] = {
    {"WORKGROUP", Done},       {"Büro-Netz", Done},
    {"FIFTEEN-LETTERS", Done}, {"SIXTEEN-LETTERS!", InvalidName},
    {"", InvalidName},         {"WG\n[homes]", InvalidName},
    {"a=b", InvalidName},      {"a;b", InvalidName},
    {"a\\b", InvalidName},     {"a/b", InvalidName},
    {"a:b", InvalidName},      {"a*b", InvalidName},
    {"a?b", InvalidName},      {"a\"b", InvalidName},
    {"a<b", InvalidName},      {"a>b", InvalidName},
    {"a|b", InvalidName},      {"a\tb", InvalidName},
    {" WG", InvalidName},      {"WG ", InvalidName},
    {"\u202EGW", InvalidName}, {"W\u200BG", InvalidName},
    {"W\u2028G", InvalidName}, {"W\uFEFFG", InvalidName},
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::string(c.name));
}

class JoinWorkgroup : public testing::TestWithParam<JoinCase> { };

TEST_P(JoinWorkgroup, WritesValidNamesOnly)
{
    const JoinCase& c = GetParam();
    TempFolder folder;
    // BEFORE is a recognisable old value, so a refused join can be told from one that cleared the
    // name.
    const QByteArray before = "[global]\n\tworkgroup = BEFORE\n[homes]\n\tpath = /home\n";
    folder.write("smb.conf", before);
    LinuxMachineIdentity identity(folder.path("hostname"), folder.path("smb.conf"));

    EXPECT_EQ(identity.JoinWorkgroup(QString::fromUtf8(c.name)), c.expected);

    if (c.expected == Done) {
        EXPECT_EQ(identity.WorkgroupName(), QString::fromUtf8(c.name));
        // The section after [global] must survive the edit unchanged.
        EXPECT_TRUE(folder.read("smb.conf").endsWith("[homes]\n\tpath = /home\n"));
    } else {
        EXPECT_EQ(folder.read("smb.conf"), before);
        EXPECT_EQ(identity.WorkgroupName(), "BEFORE");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JoinWorkgroup, testing::ValuesIn(JoinCases),
                         [](const testing::TestParamInfo<JoinCase>& info) {
                             // The names under test hold characters that a test name may not
                             // contain.
                             return "case" + std::to_string(info.index);
                         });

TEST(Workgroup, WithoutSambaFolderTheJoinReportsIt)
{
    TempFolder folder;
    LinuxMachineIdentity identity(folder.path("hostname"), folder.path("samba/smb.conf"));
    EXPECT_EQ(identity.WorkgroupName(), "");
    // Reading tolerates the missing folder and gives an empty name, but joining needs to write
    // there and reports code 3.
    EXPECT_EQ(identity.JoinWorkgroup("WG"), PathNotFound);
}

TEST(Workgroup, AbsentParameterReadsEmpty)
{
    TempFolder folder;
    folder.write("smb.conf", "[global]\n\tsecurity = user\n");
    // Here the file exists and only the parameter is missing, with the same empty result as a
    // missing file.
    EXPECT_EQ(
        LinuxMachineIdentity(folder.path("hostname"), folder.path("smb.conf")).WorkgroupName(), "");
}

} // namespace
