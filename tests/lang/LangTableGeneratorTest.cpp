// Runs the real build-time generator on small data files: good files compile into the table,
// every kind of bad line stops it with the file and line named.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct GeneratorRun {
    int exitCode;
    QString errors;
    QString output; // the generated source
};

class LangTableGenerator : public testing::Test {
protected:
    QTemporaryDir dir;

    QString WriteDataFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    GeneratorRun Run(const QStringList& dataFiles)
    {
        const QString outputPath = dir.filePath(QStringLiteral("CompiledTexts.cpp"));
        QProcess generator;
        generator.start(QStringLiteral(QUILLON_LANGGEN_PATH), QStringList{outputPath} + dataFiles);
        EXPECT_TRUE(generator.waitForFinished(30000));
        QFile output(outputPath);
        const QString generated =
            output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()) : QString();
        return {generator.exitCode(), QString::fromUtf8(generator.readAllStandardError()),
                generated};
    }
};

TEST_F(LangTableGenerator, CompilesTextsUnderLanguageIndexTimesTenThousandPlusNumber)
{
    ASSERT_TRUE(dir.isValid());
    const QString first = WriteDataFile(QStringLiteral("de.txt"), "# comment\n\n3 \"Setzen\"\n");
    const QString second = WriteDataFile(QStringLiteral("en.txt"),
                                         "\xEF\xBB\xBF# a UTF-8 mark, CRLF lines and escapes\r\n"
                                         "  64   \"ends with a space \"  \r\n"
                                         "65 \" say \\\"hi\\\" \\\\ \xC3\xBC\"\r\n"
                                         "999 \"\"\n"
                                         "1160 \"beyond 999\"\n");

    const GeneratorRun run = Run({first, second});

    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.errors);
    EXPECT_TRUE(run.output.contains(QStringLiteral("{3, \"Setzen\"sv},")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("{10064, \"ends with a space \"sv},")));
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("{10065, \" say \\\"hi\\\" \\\\ \\303\\274\"sv},")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("{10999, \"\"sv},")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("{11160, \"beyond 999\"sv},")));
}

TEST_F(LangTableGenerator, BadLinesStopTheBuildNamingFileAndLine)
{
    ASSERT_TRUE(dir.isValid());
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
    const QString good = WriteDataFile(QStringLiteral("good.txt"), "3 \"Setzen\"\n");
    for (const auto& c : cases) {
        const QString bad = WriteDataFile(QStringLiteral("bad.txt"), c.content);
        const GeneratorRun run = Run({good, bad});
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
    const QString second = WriteDataFile(QStringLiteral("second.txt"), "10000 \"x\"\n");
    const GeneratorRun run = Run({first, second});
    EXPECT_NE(run.exitCode, 0);
    for (const char* where : {"first.txt:2: error:", "first.txt:4: error:", "second.txt:1: error:"})
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(where)))
            << where << " missing in: " << qPrintable(run.errors);
    EXPECT_TRUE(run.output.isEmpty()) << "no table may be written from bad files";
}

TEST_F(LangTableGenerator, AMissingDataFileStopsTheBuild)
{
    ASSERT_TRUE(dir.isValid());
    const GeneratorRun run = Run({dir.filePath(QStringLiteral("absent.txt"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("absent.txt: error: cannot open")));
}

} // namespace
