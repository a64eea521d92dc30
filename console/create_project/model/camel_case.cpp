#include "model/camel_case.hpp"

#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace model {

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
        tool::AppendUtf8(out, tool::SimpleCase(first, tool::Case::Upper));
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
    if (tool::IsAscii(str)) {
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

}  // namespace model
