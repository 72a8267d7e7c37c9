// Runs the real build-time generator on small data files and names: good files compile into the
// table and the header of the names, every kind of bad line stops it with the file and line
// named.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run of the generator leaves behind. The output and the header are empty when their file
// does not exist, which is how tests see that nothing was written.
struct GeneratorRun {
    int exitCode;
    QString errors;
    QString output; // the generated source
    QString header; // the generated names
};

// The data files, the names file and both generated files of a test lie in one temporary folder.
// Several runs in one test share it, so a file from an earlier run is still there for the next
// one; the test of the header's time depends on this.
class LangTableGenerator : public testing::Test {
protected:
    QTemporaryDir dir;

    // The content is raw bytes and the file is not opened in text mode, so CRLF line ends and
    // invalid UTF-8 reach the generator unchanged. Writing a name again replaces the old content,
    // and the file is closed on return, before the generator can read it.
    QString WriteDataFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString Generated(const QString& name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The names file is written from `names`; the data files must hold an en.txt.
    GeneratorRun Run(const QStringList& dataFiles, const QByteArray& names)
    {
        const QString namesPath = WriteDataFile(QStringLiteral("TextNames.txt"), names);
        QProcess generator;
        // The order of the arguments matters: the table to write, the header to write, the names
        // file, then the data files.
        generator.start(QStringLiteral(QUILLON_LANGGEN_PATH),
                        QStringList{dir.filePath(QStringLiteral("CompiledTexts.cpp")),
                                    dir.filePath(QStringLiteral("Text.h")), namesPath}
                            + dataFiles);
        // The exit code and the complete error text can be read only once the process has ended;
        // the limit of 30 seconds keeps a hanging generator from blocking the tests.
        EXPECT_TRUE(generator.waitForFinished(30000));
        return {generator.exitCode(), QString::fromUtf8(generator.readAllStandardError()),
                Generated(QStringLiteral("CompiledTexts.cpp")),
                Generated(QStringLiteral("Text.h"))};
    }
};

TEST_F(LangTableGenerator, CompilesTextsUnderLanguageIndexTimesTenThousandPlusNumber)
{
    ASSERT_TRUE(dir.isValid());
    // The comment line and the empty line give no entry. German has index 0, so its text 3 keeps
    // the id 3.
    const QString first = WriteDataFile(QStringLiteral("de.txt"), "# comment\n\n3 \"Setzen\"\n");
    // English has index 1, so text 64 becomes 1 * 10000 + 64 = 10064, and 9999, the largest
    // number, becomes 19999, the last id before the next language. Blanks around the number and
    // the quotes are dropped, while those inside the quotes belong to the text.
    const QString second = WriteDataFile(QStringLiteral("en.txt"),
                                         "\xEF\xBB\xBF# a UTF-8 mark, CRLF lines and escapes\r\n"
                                         "  64   \"ends with a space \"  \r\n"
                                         "65 \" say \\\"hi\\\" \\\\ \xC3\xBC\"\r\n"
                                         "9999 \"\"\n");

    // The names file allows the same freedom: comments, empty lines, CRLF and blanks before the
    // number or after the name.
    const GeneratorRun run =
        Run({first, second}, "# names\n\n64 EndsWithASpace\r\n  65 Say2\n9999 Empty \n");

    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    EXPECT_TRUE(run.output.contains(QStringLiteral("{3, \"Setzen\"sv},")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("{10064, \"ends with a space \"sv},")));
    // The quotes and the backslash are escaped again for C++, and the letter outside ASCII appears
    // as its two UTF-8 bytes, C3 BC, in octal: \303\274.
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("{10065, \" say \\\"hi\\\" \\\\ \\303\\274\"sv},")));
    // An empty text is still an entry of its own and not left out.
    EXPECT_TRUE(run.output.contains(QStringLiteral("{19999, \"\"sv},")));
    EXPECT_TRUE(run.header.contains(QStringLiteral("enum class Text : int {\n"
                                                   "    EndsWithASpace = 64,\n"
                                                   "    Say2 = 65,\n"
                                                   "    Empty = 9999,\n"
                                                   "};")))
        << qPrintable(run.header);
}

TEST_F(LangTableGenerator, BadNamesStopTheBuildNamingFileAndLine)
{
    ASSERT_TRUE(dir.isValid());
    const QString english =
        WriteDataFile(QStringLiteral("en.txt"), "# English\n3 \"Activate\"\n4 \"Cancel\"\n");
    // Most cases blame a line of the names file. The last one goes the other way: an English text
    // without a name is reported at its own line in en.txt. A capital letter outside ASCII, as in
    // the third case, is refused too.
    const struct {
        QByteArray names;
        const char* error;
    } cases[] = {
        {"3 activate\n4 Cancel\n",
         "TextNames.txt:1: error: the name activate must start with a "
         "capital letter"},
        {"3 Act-ivate\n4 Cancel\n", "TextNames.txt:1: error: the name Act-ivate must start"},
        {"3 \xC3\x9C\n4 Cancel\n", "TextNames.txt:1: error: the name"},
        {"4 Cancel\n3\n", "TextNames.txt:2: error: expected a blank and then the text's name"},
        {"Activate 3\n", "TextNames.txt:1: error: expected a text number"},
        {"3 Activate now\n4 Cancel\n",
         "TextNames.txt:1: error: unexpected characters after the name"},
        {"3 Activate\n4 Cancel\n3 Again\n",
         "TextNames.txt:3: error: text number 3 appears twice (first on line 1)"},
        {"3 Activate\n4 Activate\n",
         "TextNames.txt:2: error: the name Activate appears twice (first on line 1)"},
        {"3 Activate\n4 Cancel\n5 Five\n",
         "TextNames.txt:3: error: text number 5 has no English text"},
        {"3 Activate\n", "en.txt:3: error: text number 4 has no name; add a line \"4 <Name>\" to "},
    };
    for (const auto& c : cases) {
        const GeneratorRun run = Run({english}, c.names);
        EXPECT_NE(run.exitCode, 0) << c.names.constData();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error)))
            << c.names.constData() << " gave: " << qPrintable(run.errors);
        // The folder is shared by all the cases and no run in it succeeds, so a header found here
        // was written from bad names by this run or an earlier one.
        EXPECT_TRUE(run.header.isEmpty()) << "no names may be written from bad names";
    }
}

TEST_F(LangTableGenerator, NamesAreCheckedAgainstEnglishOnly)
{
    ASSERT_TRUE(dir.isValid());
    const QString german = WriteDataFile(QStringLiteral("de.txt"), "3 \"Setzen\"\n");
    // Without en.txt there is nothing to check the names against, so the message names the file
    // alone, without a line.
    const GeneratorRun withoutEnglish = Run({german}, "3 Activate\n");
    EXPECT_NE(withoutEnglish.exitCode, 0);
    EXPECT_TRUE(withoutEnglish.errors.contains(
        QStringLiteral("TextNames.txt: error: no English data file (en.txt)")))
        << qPrintable(withoutEnglish.errors);

    // A text that another language alone has needs no name.
    const QString portuguese = WriteDataFile(QStringLiteral("pt.txt"), "61 \"Só\"\n");
    const QString english = WriteDataFile(QStringLiteral("en.txt"), "3 \"Activate\"\n");
    // German and Portuguese stand on either side of English in the list, and text 61 is in neither
    // en.txt nor the names file, yet the run succeeds.
    const GeneratorRun run = Run({german, english, portuguese}, "3 Activate\n");
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
}

// A translator's edit must not make the whole program compile again: the header of the names
// is left as it is (its time included) while the names stay the same.
TEST_F(LangTableGenerator, TheHeaderIsRewrittenOnlyWhenANameChanges)
{
    ASSERT_TRUE(dir.isValid());
    const QString english = WriteDataFile(QStringLiteral("en.txt"), "3 \"Activate\"\n");
    ASSERT_EQ(Run({english}, "3 Activate\n").exitCode, 0);
    // A header written during the test gets a time of about now. Moving it back a whole day first
    // makes a rewrite certain to show, however coarse the file system's times are.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    // Qt sets a file's time only while the file is open. ReadWrite keeps the content, whereas
    // WriteOnly would empty the header, and the generator would then find it changed.
    const auto setHeaderTime = [&] {
        QFile header(dir.filePath(QStringLiteral("Text.h")));
        return header.open(QIODevice::ReadWrite)
            && header.setFileTime(old, QFileDevice::FileModificationTime);
    };
    const auto headerTime = [&] {
        return QFileInfo(dir.filePath(QStringLiteral("Text.h")))
            .fileTime(QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(setHeaderTime());

    // Only the wording changes here, so the table must take up the new text while the header keeps
    // yesterday's time.
    WriteDataFile(QStringLiteral("en.txt"), "3 \"Set\"\n");
    const GeneratorRun retexted = Run({english}, "3 Activate\n");
    EXPECT_EQ(retexted.exitCode, 0) << qPrintable(retexted.errors);
    EXPECT_TRUE(retexted.output.contains(QStringLiteral("{3, \"Set\"sv},")));
    EXPECT_EQ(headerTime(), old);

    // The number stays 3 and only its name changes. That alters the header's content, so this run
    // has to write it.
    const GeneratorRun renamed = Run({english}, "3 Set\n");
    EXPECT_EQ(renamed.exitCode, 0) << qPrintable(renamed.errors);
    EXPECT_TRUE(renamed.header.contains(QStringLiteral("    Set = 3,\n")));
    EXPECT_NE(headerTime(), old);
}

TEST_F(LangTableGenerator, BadLinesStopTheBuildNamingFileAndLine)
{
    ASSERT_TRUE(dir.isValid());
    // Each case needs only the beginning of its message. A number with leading zeros is quoted as
    // it was written. The line-break case holds a backslash and the letter n, while the tab case
    // holds a real tab. The last two are a lone Latin-1 byte and an overlong sequence, both
    // invalid in UTF-8.
    const struct {
        QByteArray content;
        const char* error;
    } cases[] = {
        {"3 Activate\n", "bad.txt:1: error: expected a blank and then the text in double quotes"},
        {"# fine\nActivate \"x\"\n", "bad.txt:2: error: expected a text number"},
        {"3\"Activate\"\n", "bad.txt:1: error: expected a blank"},
        {"3 \"Activate\n", "bad.txt:1: error: the text has no closing double quote"},
        {"3 \"Activate\" again\n",
         "bad.txt:1: error: unexpected characters after the closing double quote"},
        {"3 \"a\"\n4 \"b\"\n3 \"c\"\n",
         "bad.txt:3: error: text number 3 appears twice (first on line 1)"},
        {"10000 \"x\"\n", "bad.txt:1: error: text number 10000 is too large"},
        {"0000012345 \"x\"\n", "bad.txt:1: error: text number 0000012345 is too large"},
        {"-3 \"x\"\n", "bad.txt:1: error: expected a text number"},
        {"3 \"line\\nbreak\"\n", "bad.txt:1: error: a backslash must be followed by"},
        {"3 \"tab\there\"\n", "bad.txt:1: error: the text contains a control character"},
        {"3 \"\xE4\"\n", "bad.txt:1: error: the text is not valid UTF-8"},
        {"3 \"\xC0\xAF\"\n", "bad.txt:1: error: the text is not valid UTF-8"},
    };
    // A correct English file goes along with every case, so that the names check has what it needs
    // and the failure comes from bad.txt.
    const QString english = WriteDataFile(QStringLiteral("en.txt"), "3 \"Activate\"\n");
    for (const auto& c : cases) {
        const QString bad = WriteDataFile(QStringLiteral("bad.txt"), c.content);
        const GeneratorRun run = Run({english, bad}, "3 Activate\n");
        EXPECT_NE(run.exitCode, 0) << c.content.constData();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error)))
            << c.content.constData() << " gave: " << qPrintable(run.errors);
    }
}

TEST_F(LangTableGenerator, ReportsEveryBadLineOfEveryFileAtOnce)
{
    ASSERT_TRUE(dir.isValid());
    const QString first =
        WriteDataFile(QStringLiteral("first.txt"), "1 \"a\"\n2 b\n3 \"c\"\n4 \"d\n");
    const QString second = WriteDataFile(QStringLiteral("en.txt"), "10000 \"x\"\n");
    const GeneratorRun run = Run({first, second}, "");
    EXPECT_NE(run.exitCode, 0);
    for (const char* where : {"first.txt:2: error:", "first.txt:4: error:", "en.txt:1: error:"})
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(where)))
            << where << " missing in: " << qPrintable(run.errors);
    // Good lines were read as well, but a single bad one anywhere is enough to hold back the whole
    // table.
    EXPECT_TRUE(run.output.isEmpty()) << "no table may be written from bad files";
}

TEST_F(LangTableGenerator, AMissingDataFileStopsTheBuild)
{
    ASSERT_TRUE(dir.isValid());
    // filePath only builds the path; no file is created under it.
    const GeneratorRun run = Run({dir.filePath(QStringLiteral("absent.txt"))}, "");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("absent.txt: error: cannot open")));
}

} // namespace
