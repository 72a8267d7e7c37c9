#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillon::tree {

// One row of the layer table: a folder of src/ ("platform/linux") and the folders it may
// include, in the order the table lists them (its first row first).
struct LayerRow {
    std::string folder;
    std::vector<std::string> mayInclude;
    int position;
};

struct LayerTable {
    std::map<std::string, LayerRow> rows;
    std::vector<std::string> faults; // rows that break the table's own rules
};

// Reads the table under "## Layers" of a README: rows of the form
// | `folder/` | what it is | folder, folder, ... |   ("—" for none).
LayerTable ReadLayerTable(const std::string& readme);

// Every #include "..." of the .cpp, .h and .h.in files below `sourceRoot` that the table does
// not allow, one message each, naming the file, the include and the rule.
std::vector<std::string> IncludeFaults(const std::filesystem::path& sourceRoot,
                                       const LayerTable& table);

} // namespace quillon::tree
