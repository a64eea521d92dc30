#include "create_project/names.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "tool/utf8.hpp"

namespace create_project {

const std::map<std::string, std::string, std::less<>> typeForMysqlToGo = {
    {"int", "int"},
    {"integer", "int"},
    {"tinyint", "int"},
    {"smallint", "int"},
    {"mediumint", "int"},
    {"bigint", "int"},
    {"int unsigned", "int"},
    {"integer unsigned", "int"},
    {"tinyint unsigned", "int"},
    {"smallint unsigned", "int"},
    {"mediumint unsigned", "int"},
    {"bigint unsigned", "int"},
    {"bit", "int"},
    {"bool", "bool"},
    {"enum", "string"},
    {"set", "string"},
    {"varchar", "string"},
    {"char", "string"},
    {"tinytext", "string"},
    {"mediumtext", "string"},
    {"text", "string"},
    {"longtext", "string"},
    {"blob", "string"},
    {"smallblob", "string"},
    {"mediumblob", "string"},
    {"longblob", "string"},
    {"date", "time.Time"},
    {"datetime", "time.Time"},
    {"timestamp", "time.Time"},
    {"float", "float64"},
    {"double", "float64"},
    {"decimal", "float64"},
    {"binary", "string"},
    {"varbinary", "string"},
};

std::string_view goTypeFor(std::string_view dataType) {
    const auto found = typeForMysqlToGo.find(dataType);
    return found == typeForMysqlToGo.end() ? std::string_view{} : std::string_view{found->second};
}

namespace {

// Appends one segment with its first code point capitalised. ASCII letters take the short
// way; any other first code point gets its simple upper case, so "ID" stays "ID" and
// digits or signs pass unchanged instead of being shifted into other characters.
void appendSegment(std::string& out, std::string_view segment) {
    std::size_t pos = 0;
    const char32_t first = tool::DecodeUtf8(segment, pos);
    if (first >= U'a' && first <= U'z') {
        out += static_cast<char>(first - 32);
    } else if (first < 0x80) {
        out += static_cast<char>(first);
    } else {
        tool::AppendUtf8(out, static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))));
    }
    // The rest keeps its code points; only invalid bytes change (to U+FFFD).
    std::size_t kept = pos;
    while (pos < segment.size()) {
        if (static_cast<unsigned char>(segment[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(segment, pos);
        if (tool::IsInvalidByte(cp, start, pos)) {
            out.append(segment, kept, start - kept);
            tool::AppendUtf8(out, cp);
            kept = pos;
        }
    }
    out.append(segment, kept, segment.size() - kept);
}

}  // namespace

std::string stringToCamel(std::string_view str) {
    std::string out;
    out.reserve(str.size() + 3);
    // Plain ASCII names, nearly all of them, in one pass: every "_" is dropped, and a
    // letter a to z right after one (or at the start) becomes its capital.
    if (std::all_of(str.begin(), str.end(), [](char c) { return (c & 0x80) == 0; })) {
        out.resize(str.size());
        std::size_t length = 0;
        bool segmentStart = true;
        for (char c : str) {
            if (c == '_') {
                segmentStart = true;
                continue;
            }
            out[length++] = segmentStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            segmentStart = false;
        }
        out.resize(length);
        return out;
    }
    std::size_t begin = 0;
    while (begin <= str.size()) {
        std::size_t end = str.find('_', begin);
        if (end == std::string_view::npos) {
            end = str.size();
        }
        // Empty segments (leading, trailing or doubled "_") have nothing to capitalise
        // and are dropped.
        if (end > begin) {
            appendSegment(out, str.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return out;
}

}  // namespace create_project
