// The layer table of src/README.md is the rule for every #include of src/: the real tree must
// follow it, and the check must catch each way of breaking it.

#include "IncludeLayers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quillon::tree {
namespace {

// A file that cannot be opened gives an empty text, which the caller has to check for.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Listed(const std::vector<std::string>& messages)
{
    std::string listed;
    for (const std::string& message : messages)
        listed += "\n  " + message;
    return listed;
}

TEST(IncludeLayers, EveryIncludeOfTheSourceTreeFollowsTheLayerTable)
{
    const std::filesystem::path source(QUILLON_SOURCE_DIR "/src");
    const std::string readme = FileText(source / "README.md");
    ASSERT_FALSE(readme.empty()) << "cannot read src/README.md";
    const LayerTable table = ReadLayerTable(readme);
    // Stops here when the section or its rows are not recognised; with an empty table, each source
    // file would be reported as having no row. Faults within the table do not stop the test, so
    // the includes are still checked.
    ASSERT_GT(table.rows.size(), 10u) << "no layer table found in src/README.md";
    EXPECT_TRUE(table.faults.empty()) << "src/README.md:" << Listed(table.faults);
    const std::vector<std::string> faults = IncludeFaults(source, table);
    EXPECT_TRUE(faults.empty()) << "includes that src/README.md's layer table does not allow:"
                                << Listed(faults);
}

class SmallTree : public testing::Test {
protected:
    // Named after the running test, so tests of this fixture that run side by side in separate
    // processes do not share a folder. The initialiser runs while the fixture is constructed, when
    // the current test is already set.
    const std::filesystem::path root = std::filesystem::temp_directory_path()
        / ("include-layers-"
           + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override { std::filesystem::create_directories(root); }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& relative, const std::string& content)
    {
        std::filesystem::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the tree is scanned.
        std::ofstream(root / relative) << content;
    }

    // A valid table with two traps: lib/inner has a row of its own that neither app nor lib lists,
    // and the Glossary holds a line shaped like a layer row.
    static LayerTable Table()
    {
        return ReadLayerTable(
            "# Tree\n\n## Layers\n\n| folder | what | may include |\n|---|---|---|\n"
            "| `app/` | the program | lib, base |\n"
            "| `lib/` | a library | base |\n"
            "| `lib/inner/` | a part with a row of its own | — |\n"
            "| `base/` | underneath | — |\n\n"
            "## Glossary\n\n| `other/` | not a layer | app |\n");
    }
};

TEST_F(SmallTree, ReadsTheRowsOfTheLayersSectionOnly)
{
    const LayerTable table = Table();
    EXPECT_TRUE(table.faults.empty()) << Listed(table.faults);
    // app, lib, lib/inner and base; the heading row, the dashes and the Glossary's other are left
    // out.
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows.at("app").mayInclude, (std::vector<std::string>{"lib", "base"}));
    EXPECT_TRUE(table.rows.at("base").mayInclude.empty());
}

TEST_F(SmallTree, ATableThatPointsUpOrNowhereIsAFault)
{
    // app takes position 0 and lib 1, so app including lib is fine while lib including app points
    // up. `x` lacks the slash before its closing backtick and is refused as a row.
    const LayerTable table =
        ReadLayerTable("## Layers\n| `app/` | | lib |\n| `lib/` | | app, gone |\n| `x` | | — |\n");
    const std::string faults = Listed(table.faults);
    EXPECT_NE(faults.find("lib/ may include app, which stands above it"), std::string::npos)
        << faults;
    EXPECT_NE(faults.find("lib/ may include gone, which has no row of its own"), std::string::npos)
        << faults;
    EXPECT_NE(faults.find("not a row of the layer table: | `x` |"), std::string::npos) << faults;
}

TEST_F(SmallTree, EachFaultNamesTheFileTheIncludeAndTheRule)
{
    // Only the second line is a fault: lib is allowed, but lib/inner has its own row. The file's
    // own folder, the angle brackets and the name without a folder pass.
    Write("app/Main.cpp",
          "#include \"app/Main.h\"\n#include \"lib/inner/Part.h\"\n"
          "#include <QWidget>\n#include \"Local.moc\"\n");
    Write("lib/Lib.cpp",
          "#include \"lib/Lib.h\"\n#include \"base/Base.h\"\n"
          "  #  include \"app/Main.h\"\n");
    Write("lib/sub/Sub.h", "#include \"lib/Lib.h\"\n#include \"app/Main.h\"\n");
    Write("lib/inner/Part.h.in", "#include \"lib/Lib.h\"\n");
    Write("base/Base.h", "#include \"nowhere/Thing.h\"\n");
    // A file without a single include is still reported when its folder has no row.
    Write("stray/Stray.cpp", "int stray;\n");
    // Holds an include that base may not have, but the .txt ending keeps it out of the scan, so no
    // message is expected.
    Write("base/notes.txt", "#include \"app/Main.h\"\n");

    const std::vector<std::string> faults = IncludeFaults(root, Table());

    // In sorted path order, where capitals come before small letters: lib/Lib.cpp stands ahead of
    // lib/inner. The message trims the line's indent but keeps the spaces after the #.
    const std::vector<std::string> expected = {
        "app/Main.cpp:2: #include \"lib/inner/Part.h\": app/ may include only itself and lib, base",
        "base/Base.h:1: #include \"nowhere/Thing.h\": nowhere/ has no row in the layer table",
        "lib/Lib.cpp:3: #  include \"app/Main.h\": lib/ may include only itself and base",
        "lib/inner/Part.h.in:1: #include \"lib/Lib.h\": lib/inner/ may include only itself",
        // A folder without a row of its own follows its parent's row.
        "lib/sub/Sub.h:2: #include \"app/Main.h\": lib/ may include only itself and base",
        "stray/Stray.cpp: its folder stray/ has no row in the layer table",
    };
    EXPECT_EQ(faults, expected) << Listed(faults);
}

} // namespace
} // namespace quillon::tree
