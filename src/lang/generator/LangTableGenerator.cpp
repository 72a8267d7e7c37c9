// Turns the translators' text files (src/lang/data/<code>.txt) into a C++ source holding one
// table of every language, sorted by id (language index * 10000 + text number), and the names
// file (src/lang/TextNames.txt) into a header with one name per text (`Text::Cancel` = 9), so
// that the code says which text it shows. Runs at build time; any fault in a data file or in the
// names stops the build with "<file>:<line>: error: <what>".
//
// usage: quillon_langgen <output.cpp> <output.h> <names file> <data file of language 0> ...
// The English data file (en.txt) must be among the data files: every English text needs a name
// and every name an English text.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTextsPerLanguage = 10000;

struct DataFileError {
    std::string message;
};

struct TextLine {
    int number;
    std::string text;
};

struct NameLine {
    int number;
    std::string name;
};

// One language's texts by number, and the line each stands on (for the names' errors).
struct LanguageTexts {
    std::map<int, std::string> texts;
    std::map<int, int> lineOfNumber;
};

// Length of the UTF-8 sequence that starts at `s[pos]`, or 0 when the bytes there are not
// well-formed UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned minSecond = 0x80;
    unsigned maxSecond = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            minSecond = 0xA0;
        if (lead == 0xED)
            maxSecond = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            minSecond = 0x90;
        if (lead == 0xF4)
            maxSecond = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > s.size())
        return 0;
    if (byte(pos + 1) < minSecond || byte(pos + 1) > maxSecond)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    }
    return length;
}

// Reads the quoted text that starts at `line[pos]` (the opening quote) and checks that nothing
// but blanks follows its closing quote.
std::string ParseQuotedText(std::string_view line, std::size_t pos)
{
    std::string text;
    ++pos;
    while (true) {
        if (pos >= line.size())
            throw DataFileError{"the text has no closing double quote"};
        const char c = line[pos];
        if (c == '"')
            break;
        if (c == '\\') {
            if (pos + 1 >= line.size() || (line[pos + 1] != '"' && line[pos + 1] != '\\'))
                throw DataFileError{
                    "a backslash must be followed by \" or \\ (write \\\\ for a backslash)"};
            text += line[pos + 1];
            pos += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw DataFileError{"the text contains a control character (tab or line break); texts "
                                "are one plain line"};
        const std::size_t length = Utf8SequenceLength(line, pos);
        if (length == 0)
            throw DataFileError{"the text is not valid UTF-8; save the file as UTF-8"};
        text.append(line.substr(pos, length));
        pos += length;
    }
    const std::size_t rest = line.find_first_not_of(" \t", pos + 1);
    if (rest != std::string_view::npos)
        throw DataFileError{"unexpected characters after the closing double quote"};
    return text;
}

// The text number at `line[pos]`, 0 to 9999; `pos` ends after its digits.
int ParseNumber(std::string_view line, std::size_t& pos, const char* missing)
{
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9')
        ++pos;
    if (pos == start)
        throw DataFileError{missing};
    const std::string_view digits = line.substr(start, pos - start);
    const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - firstSignificant > 4)
        throw DataFileError{"text number " + std::string(digits)
                            + " is too large; numbers go from 0 to 9999"};
    return std::stoi(std::string(digits));
}

// Drops a CR line end; blank lines and `#` comments carry nothing, any other line gives where
// its content starts.
std::optional<std::size_t> ContentStart(std::string_view& line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#')
        return std::nullopt;
    return start;
}

// A text line is `<number> "<text>"`; returns nothing for blank lines and `#` comments.
std::optional<TextLine> ParseLine(std::string_view line)
{
    const std::optional<std::size_t> start = ContentStart(line);
    if (!start)
        return std::nullopt;

    std::size_t pos = *start;
    const int number = ParseNumber(line, pos,
                                   "expected a text number at the start of the line, "
                                   "like: 3 \"Activate\"");
    const std::size_t quote = line.find_first_not_of(" \t", pos);
    if (quote == pos || quote == std::string_view::npos || line[quote] != '"')
        throw DataFileError{"expected a blank and then the text in double quotes after the number"};
    return TextLine{number, ParseQuotedText(line, quote)};
}

// Hands each line of a file to `read`, which throws DataFileError for a bad line; reports every
// bad line on stderr (so a translator sees all of them at once) and returns false when there was
// any.
bool ReadLines(const std::string& path, const char* what,
               const std::function<void(std::string_view line, int lineNumber)>& read)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": error: cannot open the " << what << "\n";
        return false;
    }
    bool valid = true;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        try {
            read(line, lineNumber);
        } catch (const DataFileError& error) {
            std::cerr << path << ":" << lineNumber << ": error: " << error.message << "\n";
            valid = false;
        }
    }
    return valid;
}

// Notes that `number` stands on `lineNumber`; a number seen before is an error.
void NoteNumberOnce(std::map<int, int>& lineOfNumber, int number, int lineNumber)
{
    const auto [where, inserted] = lineOfNumber.emplace(number, lineNumber);
    if (!inserted) {
        throw DataFileError{"text number " + std::to_string(number)
                            + " appears twice (first on line " + std::to_string(where->second)
                            + ")"};
    }
}

bool ReadDataFile(const std::string& path, LanguageTexts& language)
{
    return ReadLines(path, "language data file", [&](std::string_view line, int lineNumber) {
        const std::optional<TextLine> parsed = ParseLine(line);
        if (!parsed)
            return;
        NoteNumberOnce(language.lineOfNumber, parsed->number, lineNumber);
        language.texts.emplace(parsed->number, parsed->text);
    });
}

// A name line is `<number> <Name>`: a name starts with a capital letter and goes on with
// letters and digits, so that it is a C++ name of its own.
std::optional<NameLine> ParseNameLine(std::string_view line)
{
    const std::optional<std::size_t> start = ContentStart(line);
    if (!start)
        return std::nullopt;
    std::size_t pos = *start;
    const int number =
        ParseNumber(line, pos, "expected a text number at the start of the line, like: 9 Cancel");
    const std::size_t nameStart = line.find_first_not_of(" \t", pos);
    if (nameStart == pos || nameStart == std::string_view::npos)
        throw DataFileError{"expected a blank and then the text's name after the number"};
    const std::size_t nameEnd = std::min(line.find_first_of(" \t", nameStart), line.size());
    const std::string_view name = line.substr(nameStart, nameEnd - nameStart);
    const bool wellFormed =
        name[0] >= 'A' && name[0] <= 'Z' && std::ranges::all_of(name, [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    if (!wellFormed)
        throw DataFileError{"the name " + std::string(name)
                            + " must start with a capital letter and have only letters and "
                              "digits, like: Cancel"};
    if (line.find_first_not_of(" \t", nameEnd) != std::string_view::npos)
        throw DataFileError{"unexpected characters after the name"};
    return NameLine{number, std::string(name)};
}

// The names by number; a number or a name given twice, or a name for a number that English
// does not have, is an error.
bool ReadNamesFile(const std::string& path, const std::map<int, std::string>& english,
                   std::map<int, std::string>& names)
{
    std::map<int, int> lineOfNumber;
    std::map<std::string, int> lineOfName;
    return ReadLines(path, "text names file", [&](std::string_view line, int lineNumber) {
        const std::optional<NameLine> parsed = ParseNameLine(line);
        if (!parsed)
            return;
        NoteNumberOnce(lineOfNumber, parsed->number, lineNumber);
        const auto [where, inserted] = lineOfName.emplace(parsed->name, lineNumber);
        if (!inserted) {
            throw DataFileError{"the name " + parsed->name + " appears twice (first on line "
                                + std::to_string(where->second) + ")"};
        }
        if (!english.contains(parsed->number)) {
            throw DataFileError{"text number " + std::to_string(parsed->number)
                                + " has no English text (en.txt)"};
        }
        names.emplace(parsed->number, parsed->name);
    });
}

// Every English text needs a name, so that the code can show it.
bool EveryTextHasAName(const std::string& englishPath, const LanguageTexts& english,
                       const std::map<int, std::string>& names, const std::string& namesPath)
{
    bool valid = true;
    for (const auto& [number, line] : english.lineOfNumber) {
        if (!names.contains(number)) {
            std::cerr << englishPath << ":" << line << ": error: text number " << number
                      << " has no name; add a line \"" << number << " <Name>\" to " << namesPath
                      << "\n";
            valid = false;
        }
    }
    return valid;
}

// A C++ string literal of UTF-8 bytes; octal escapes for everything outside printable ASCII,
// since they end after three digits and cannot swallow the following character.
std::string CppLiteral(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            literal += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            literal += escaped;
        }
    }
    literal += '"';
    return literal;
}

std::string TableSource(const std::vector<std::map<int, std::string>>& languages)
{
    std::ostringstream out;
    out << "// Generated by quillon_langgen from src/lang/data/*.txt; edit those files, not this "
           "one.\n\n"
           "#include \"lang/CompiledTexts.h\"\n\n"
           "#include <iterator>\n\n"
           "namespace quillon {\n\n"
           "namespace {\n\n"
           "using namespace std::string_view_literals;\n\n"
           "constexpr CompiledText kCompiledTexts[] = {\n";
    for (std::size_t index = 0; index < languages.size(); ++index) {
        for (const auto& [number, text] : languages[index]) {
            const int id = static_cast<int>(index) * kTextsPerLanguage + number;
            out << "    {" << id << ", " << CppLiteral(text) << "sv},\n";
        }
    }
    out << "};\n\n"
           "} // namespace\n\n"
           "std::span<const CompiledText> CompiledTexts()\n"
           "{\n"
           "    return {std::begin(kCompiledTexts), std::end(kCompiledTexts)};\n"
           "}\n\n"
           "} // namespace quillon\n";
    return out.str();
}

std::string NamesSource(const std::map<int, std::string>& names)
{
    std::ostringstream out;
    out << "// Generated by quillon_langgen from src/lang/TextNames.txt; edit that file, not this "
           "one.\n\n"
           "#pragma once\n\n"
           "namespace quillon {\n\n"
           "// The interface texts by name; each value is the text's number in src/lang/data.\n"
           "enum class Text : int {\n";
    for (const auto& [number, name] : names)
        out << "    " << name << " = " << number << ",\n";
    out << "};\n\n"
           "} // namespace quillon\n";
    return out.str();
}

// The same content as the file has: a header rewritten only when a name changes keeps the
// build from compiling everything again after a translator's edit.
bool HoldsAlready(const std::string& path, const std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream existing;
    existing << in.rdbuf();
    return in && existing.str() == content;
}

// Written beside and renamed into place, so that a failed run never leaves half a file behind.
void WriteGenerated(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            std::cerr << temporary << ": error: cannot write the generated file\n";
            std::exit(1);
        }
    }
    // Unlike std::rename, this also replaces an existing table on Windows.
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        std::cerr << path << ": error: cannot replace the generated file\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int kFirstDataFile = 4;
    if (argc <= kFirstDataFile) {
        std::cerr << "usage: quillon_langgen <output.cpp> <output.h> <names file> <language data "
                     "file>...\n";
        return 2;
    }
    const std::string namesPath = argv[3];
    std::vector<LanguageTexts> languages(static_cast<std::size_t>(argc - kFirstDataFile));
    std::optional<std::size_t> englishIndex;
    bool valid = true;
    for (int i = kFirstDataFile; i < argc; ++i) {
        const auto index = static_cast<std::size_t>(i - kFirstDataFile);
        valid = ReadDataFile(argv[i], languages[index]) && valid;
        if (std::filesystem::path(argv[i]).filename() == "en.txt")
            englishIndex = index;
    }
    if (!englishIndex) {
        std::cerr << namesPath << ": error: no English data file (en.txt) to check the names by\n";
        return 1;
    }
    const LanguageTexts& english = languages[*englishIndex];
    const std::string englishPath = argv[kFirstDataFile + static_cast<int>(*englishIndex)];
    std::map<int, std::string> names;
    valid = ReadNamesFile(namesPath, english.texts, names) && valid;
    valid = EveryTextHasAName(englishPath, english, names, namesPath) && valid;
    if (!valid)
        return 1;
    std::vector<std::map<int, std::string>> texts;
    for (const LanguageTexts& language : languages)
        texts.push_back(language.texts);
    WriteGenerated(argv[1], TableSource(texts));
    const std::string header = NamesSource(names);
    if (!HoldsAlready(argv[2], header))
        WriteGenerated(argv[2], header);
    return 0;
}
