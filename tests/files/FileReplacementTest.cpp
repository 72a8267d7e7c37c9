// The folders on the way to a file the program writes: each is walked from a descriptor, no link
// of another account is followed, a folder another account could swap is refused, and root
// writing in a user's folder leaves the user's file the user's.
#include "files/FileReplacement.h"
#include "files/OwnFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

constexpr uid_t kOtherUser = 65534;

struct stat StatOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

class Folders : public testing::Test {
public:
    QString at(const QString& name) const { return top_.filePath(name); }
    void put(const QString& name, const QByteArray& contents) const
    {
        QDir().mkpath(QFileInfo(at(name)).absolutePath());
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void own(const QString& name, uid_t owner) const
    {
        ASSERT_EQ(::lchown(QFile::encodeName(at(name)).constData(), owner, owner), 0);
    }

protected:
    QTemporaryDir top_;
};

// How the folders are made, the file written (relative to the test's folder), the part of the
// refusal ("" when the write succeeds), and the file that must stay as it was.
struct Way {
    const char* what;
    bool needsRoot; // another account's files can only be made so
    std::function<void(Folders&)> make;
    const char* written;
    const char* refusal;
    const char* untouched;
};

class FolderWays : public Folders {
public:
    void Check(const Way& way)
    {
        SCOPED_TRACE(way.what);
        way.make(*this);
        const QByteArray before = Contents(at(way.untouched));
        const FileOutcome outcome = ReplaceOwnFile(at(way.written), "new\n", ClosedFolder::Fail,
                                                   FileAccess::AsBefore, MissingFolders::Make);
        EXPECT_TRUE(outcome.reason.contains(QLatin1String(way.refusal)))
            << outcome.reason.toStdString();
        EXPECT_EQ(outcome.ok(), *way.refusal == '\0') << outcome.reason.toStdString();
        EXPECT_EQ(Contents(at(way.untouched)), before);
        if (outcome.ok()) {
            EXPECT_EQ(Contents(at(way.written)), "new\n");
        }
    }
};

const Way kWays[] = {
    {"a folder of ours linked to another of ours (a dotfiles folder)", false,
     [](Folders& f) {
         f.put("dotfiles/Quillon/settings.ini", "old\n");
         QFile::link(f.at("dotfiles/Quillon"), f.at("Quillon"));
     },
     "Quillon/settings.ini", "", "none"},
    {"a folder open to every account", false,
     [](Folders& f) {
         f.put("shared/Quillon/settings.ini", "old\n");
         QFile::setPermissions(f.at("shared"), QFile::Permissions(0x7777));
     },
     "shared/Quillon/settings.ini", "the folder above it is open to other accounts",
     "shared/Quillon/settings.ini"},
    {"another account's link in place of a folder", true,
     [](Folders& f) {
         f.put("etc-target/settings.ini", "root's\n");
         QDir().mkpath(f.at("home"));
         f.own("home", kOtherUser);
         QFile::link(f.at("etc-target"), f.at("home/Quillon"));
         f.own("home/Quillon", kOtherUser);
     },
     "home/Quillon/settings.ini", "a symbolic link that is not followed",
     "etc-target/settings.ini"},
    {"another account's link to a folder that is not there yet", true,
     [](Folders& f) {
         QDir().mkpath(f.at("home"));
         f.own("home", kOtherUser);
         QFile::link(f.at("made-by-root"), f.at("home/Quillon"));
         f.own("home/Quillon", kOtherUser);
     },
     "home/Quillon/settings.ini", "a symbolic link that is not followed",
     "made-by-root/settings.ini"},
};

TEST_F(FolderWays, EachIsFollowedOrRefusedAsItShouldBe)
{
    for (const Way& way : kWays) {
        if (!way.needsRoot || ::geteuid() == 0)
            Check(way);
    }
    EXPECT_FALSE(QFile::exists(at("made-by-root")));
}

TEST_F(Folders, RootWritingAUsersFileLeavesItTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes files of other accounts";
    put("portable/settings.ini", "old\n");
    own("portable", kOtherUser);
    own("portable/settings.ini", kOtherUser);
    ASSERT_TRUE(ReplaceOwnFile(at("portable/settings.ini"), "new\n").ok());
    ASSERT_TRUE(ReplaceOwnFile(at("portable/new.ini"), "new\n").ok());
    for (const char* name : {"portable/settings.ini", "portable/new.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(StatOf(at(name)).st_uid, kOtherUser);
        EXPECT_EQ(StatOf(at(name)).st_gid, kOtherUser);
    }
}

// The private folders: made 0700, a file in them 0600; a folder someone else made or opened up,
// or a link in its place, is refused, and nothing is written in it.
TEST_F(Folders, AnOwnFolderIsOursAndPrivateOrRefused)
{
    const OwnFolder made = OwnFolder::Open(at("runtime"));
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    EXPECT_EQ(StatOf(at("runtime")).st_mode & 07777, 0700u);
    ASSERT_TRUE(made.replace("pending.json", "{}").ok());
    EXPECT_EQ(StatOf(at("runtime/pending.json")).st_mode & 07777, 0600u);
    QByteArray read;
    ASSERT_TRUE(made.read("pending.json", read).ok());
    EXPECT_EQ(read, "{}");

    QFile::link(at("runtime/pending.json"), at("runtime/link.json"));
    EXPECT_FALSE(made.read("link.json", read).ok());
    EXPECT_FALSE(made.replace("link.json", "x").ok());
    EXPECT_EQ(Contents(at("runtime/pending.json")), "{}");

    QDir().mkpath(at("open"));
    QFile::setPermissions(at("open"), QFile::Permissions(0x7755));
    EXPECT_TRUE(OwnFolder::Open(at("open")).error().contains("has mode 0755; only 0700 is safe"));
    EXPECT_TRUE(OwnFolder::Open(at("open"), FolderAccess::OthersMayRead).ok());
    QFile::link(at("runtime"), at("linked"));
    EXPECT_TRUE(OwnFolder::Open(at("linked")).error().contains("is not a folder but a link"));
    if (::geteuid() == 0) {
        QDir().mkpath(at("squatted"));
        QFile::setPermissions(at("squatted"), QFile::Permissions(0x7700));
        own("squatted", kOtherUser);
        const OwnFolder squatted = OwnFolder::Open(at("squatted"));
        EXPECT_TRUE(squatted.error().contains("belongs to")) << squatted.error().toStdString();
        EXPECT_FALSE(squatted.replace("pending.json", "{}").ok());
        EXPECT_FALSE(QFile::exists(at("squatted/pending.json")));
    }
}

// A kernel's setting is written only where it is a kernel's: an ordinary file, also one linked
// from elsewhere, is never written in place, and what is not there is not made.
TEST_F(Folders, KernelSettingsAreWrittenOnlyUnderProc)
{
    put("accept_ra", "1\n");
    EXPECT_EQ(WriteKernelSetting(at("accept_ra"), "0\n").error, EXDEV);
    EXPECT_EQ(Contents(at("accept_ra")), "1\n");
    EXPECT_EQ(WriteKernelSetting(at("absent"), "0\n").error, ENOENT);
    EXPECT_FALSE(QFile::exists(at("absent")));
    QFile::link(at("accept_ra"), at("linked"));
    EXPECT_NE(WriteKernelSetting(at("linked"), "0\n").error, 0);
    EXPECT_EQ(Contents(at("accept_ra")), "1\n");
}

} // namespace
} // namespace quillon
