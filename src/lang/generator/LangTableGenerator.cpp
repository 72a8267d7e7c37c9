// Turns the translators' text files (src/lang/data/<code>.txt) into a C++ source holding one
// table of every language, sorted by id (language index * 10000 + text number). Runs at build
// time; any fault in a data file stops the build with "<file>:<line>: error: <what>".
//
// usage: quillon_langgen <output.cpp> <data file of language 0> <data file of language 1> ...

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Text numbers run from 0 to 9999 (CompiledTexts.h).
constexpr int kTextNumberLimit = 10000;

struct DataFileError {
    std::string message;
};

struct TextLine {
    int number;
    std::string text;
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

// A text line is `<number> "<text>"`; returns nothing for blank lines and `#` comments.
std::optional<TextLine> ParseLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#')
        return std::nullopt;

    std::size_t pos = start;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9')
        ++pos;
    if (pos == start)
        throw DataFileError{
            "expected a text number at the start of the line, like: 3 \"Activate\""};
    const std::string_view digits = line.substr(start, pos - start);
    const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - firstSignificant > 4)
        throw DataFileError{"text number " + std::string(digits)
                            + " is too large; numbers go from 0 to 9999"};
    const int number = std::stoi(std::string(digits));

    const std::size_t quote = line.find_first_not_of(" \t", pos);
    if (quote == pos || quote == std::string_view::npos || line[quote] != '"')
        throw DataFileError{"expected a blank and then the text in double quotes after the number"};
    return TextLine{number, ParseQuotedText(line, quote)};
}

// Reads one language; reports every bad line on stderr (so a translator sees all of them at
// once) and returns false when there was any.
bool ReadDataFile(const std::string& path, std::map<int, std::string>& texts)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": error: cannot open the language data file\n";
        return false;
    }
    bool valid = true;
    std::map<int, int> lineOfNumber;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        try {
            const std::optional<TextLine> parsed = ParseLine(line);
            if (!parsed)
                continue;
            const auto [where, inserted] = lineOfNumber.emplace(parsed->number, lineNumber);
            if (!inserted) {
                throw DataFileError{"text number " + std::to_string(parsed->number)
                                    + " appears twice (first on line "
                                    + std::to_string(where->second) + ")"};
            }
            texts.emplace(parsed->number, parsed->text);
        } catch (const DataFileError& error) {
            std::cerr << path << ":" << lineNumber << ": error: " << error.message << "\n";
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
            const int id = static_cast<int>(index) * kTextNumberLimit + number;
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

// Written beside and renamed into place, so that a failed run never leaves half a table behind.
void WriteTable(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            std::cerr << temporary << ": error: cannot write the generated text table\n";
            std::exit(1);
        }
    }
    // Unlike std::rename, this also replaces an existing table on Windows.
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        std::cerr << path << ": error: cannot replace the generated text table\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: quillon_langgen <output.cpp> <language data file>...\n";
        return 2;
    }
    std::vector<std::map<int, std::string>> languages(static_cast<std::size_t>(argc - 2));
    bool valid = true;
    for (int i = 2; i < argc; ++i)
        valid = ReadDataFile(argv[i], languages[static_cast<std::size_t>(i - 2)]) && valid;
    if (!valid)
        return 1;
    WriteTable(argv[1], TableSource(languages));
    return 0;
}
