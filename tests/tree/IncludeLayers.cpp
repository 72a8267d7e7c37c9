/*
 * Turns the layer table of a README into a map from each folder to the folders it may include,
 * then holds the quoted includes of a source tree against that map. ReadLayerTable has to come
 * first; it checks the rows against each other once all of them are read. IncludeFaults then
 * finds, through RowOf, the row of the including file's folder and the row of the included path,
 * and compares the two. Breaches are collected as messages rather than thrown, so one run reports
 * them together.
 */
#include "IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace quillon::tree {

namespace {

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return a blank text would pass npos to substr as its start, which throws
    // std::out_of_range.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    // Dropping the leading bar avoids an empty first cell: "| `lib/` | a library | base |" gives
    // three cells, and getline yields none after the closing bar. The line must not be empty.
    std::stringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|'))
        cells.push_back(Trimmed(cell));
    return cells;
}

std::vector<std::string> FolderList(const std::string& cell)
{
    std::vector<std::string> folders;
    // Otherwise the dash would count as a folder and be reported as having no row.
    if (cell == "—")
        return folders;
    std::stringstream list(cell);
    std::string folder;
    while (std::getline(list, folder, ','))
        folders.push_back(Trimmed(folder));
    return folders;
}

// The row a folder belongs to: its own, else the nearest parent's.
std::optional<std::string> RowOf(const LayerTable& table, std::string folder)
{
    // Tries "lib/sub/deep", then "lib/sub", then "lib". A file directly in the source root has the
    // folder "." and ends with no row.
    while (!folder.empty()) {
        if (table.rows.contains(folder))
            return folder;
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    return std::nullopt;
}

// "itself", "itself and base", "itself and lib, base"
std::string Allowed(const std::vector<std::string>& folders)
{
    std::string allowed = "itself";
    for (std::size_t i = 0; i < folders.size(); ++i)
        allowed += (i == 0 ? " and " : ", ") + folders[i];
    return allowed;
}

bool IsSource(const std::filesystem::path& path)
{
    // path.extension() would give only ".in" for "Part.h.in", so the end of the whole name is
    // compared.
    const std::string name = path.filename().string();
    return name.ends_with(".cpp") || name.ends_with(".h") || name.ends_with(".h.in");
}

} // namespace

LayerTable ReadLayerTable(const std::string& readme)
{
    LayerTable table;
    std::stringstream lines(readme);
    std::string line;
    bool inLayers = false;
    int position = 0;
    static const std::regex folderCell("^`([a-z/]+)/`$");
    while (std::getline(lines, line)) {
        if (line.starts_with("## "))
            inLayers = line.starts_with("## Layers");
        // The table's heading and dash rows have no backtick after the bar and are passed over
        // without a fault.
        if (!inLayers || !line.starts_with("| `"))
            continue;
        const std::vector<std::string> cells = Cells(line);
        std::smatch folder;
        if (cells.size() < 3 || !std::regex_match(cells[0], folder, folderCell)) {
            table.faults.push_back("not a row of the layer table: " + line);
            continue;
        }
        // Only accepted rows take a position. A folder listed twice keeps its later row.
        table.rows[folder[1]] = {folder[1], FolderList(cells[2]), position++};
    }
    // A second pass, because a row names folders listed below it. The <= also catches a row that
    // names itself.
    for (const auto& [name, row] : table.rows) {
        for (const std::string& allowed : row.mayInclude) {
            const auto target = table.rows.find(allowed);
            if (target == table.rows.end())
                table.faults.push_back(name + "/ may include " + allowed
                                       + ", which has no row of its own");
            else if (target->second.position <= row.position)
                table.faults.push_back(name + "/ may include " + allowed
                                       + ", which stands above it: dependencies point one way");
        }
    }
    return table;
}

std::vector<std::string> IncludeFaults(const std::filesystem::path& sourceRoot,
                                       const LayerTable& table)
{
    // Captures up to the last slash, "lib/inner" for "lib/inner/Part.h". Names without a slash and
    // includes in angle brackets do not match.
    static const std::regex quotedInclude(R"(^\s*#\s*include\s*"([^"]+)\/[^"/]+")");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the messages in the same order on each
    // run.
    std::ranges::sort(files);
    std::vector<std::string> faults;
    for (const std::filesystem::path& file : files) {
        const std::string relative = file.lexically_relative(sourceRoot).generic_string();
        const std::string folder =
            file.parent_path().lexically_relative(sourceRoot).generic_string();
        const std::optional<std::string> row = RowOf(table, folder);
        if (!row) {
            faults.push_back(relative + ": its folder " + folder
                             + "/ has no row in the layer table");
            continue;
        }
        const std::vector<std::string>& allowed = table.rows.at(*row).mayInclude;
        std::ifstream in(file);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            std::smatch include;
            if (!std::regex_search(line, include, quotedInclude))
                continue;
            const std::string where =
                relative + ":" + std::to_string(lineNumber) + ": " + Trimmed(line) + ": ";
            const std::optional<std::string> target = RowOf(table, include[1]);
            if (!target) {
                faults.push_back(where + include[1].str() + "/ has no row in the layer table");
            } else if (*target != *row && std::ranges::find(allowed, *target) == allowed.end()) {
                faults.push_back(where + *row + "/ may include only " + Allowed(allowed));
            }
        }
    }
    return faults;
}

} // namespace quillon::tree
