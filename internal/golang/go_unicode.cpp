/*
 * Classifies code points as Go does, with ASCII decided by range checks and the rest by ICU
 * properties narrowed to Unicode 13.0. White space is a fixed list instead, which the trimming
 * function applies to decoded code points at both ends of a text.
 */
#include "golang/go_unicode.hpp"

#include <unicode/uchar.h>

#include "tool/utf8.hpp"

namespace golang {

namespace {

// An unassigned code point has age 0.0 and passes, so callers pair this with a category test. Age
// 13.0 passes, 14.0 does not.
bool knownToGo(char32_t cp) {
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(cp), age);
    return age[0] < 13 || (age[0] == 13 && age[1] == 0);
}

}  // namespace

bool isLetter(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    }
    return u_isalpha(static_cast<UChar32>(cp)) && knownToGo(cp);
}

bool isIdentifierChar(char32_t cp) {
    if (cp < 0x80) {
        return isLetter(cp) || (cp >= U'0' && cp <= U'9') || cp == U'_';
    }
    return isLetter(cp) ||
           (u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER && knownToGo(cp));
}

bool isIdentifierStart(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || cp == U'_';
    }
    return u_isalpha(static_cast<UChar32>(cp)) && knownToGo(cp);
}

bool isExportedStart(char32_t cp) {
    if (cp < 0x80) {
        return cp >= U'A' && cp <= U'Z';
    }
    // Title-case letters such as U+01C5 have category Lt and so do not count.
    return u_charType(static_cast<UChar32>(cp)) == U_UPPERCASE_LETTER && knownToGo(cp);
}

bool isGoSpace(char32_t cp) {
    switch (cp) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

// The result must stay a view into the argument: trimmedRight in gofmt_layout.cpp subtracts the
// two data pointers to get an offset.
std::string_view trimGoSpace(std::string_view text) {
    while (!text.empty()) {
        std::size_t pos = 0;
        if (!isGoSpace(tool::DecodeUtf8(text, pos))) {
            break;
        }
        text.remove_prefix(pos);
    }
    while (!text.empty()) {
        // The last code point starts at the last byte that is not a continuation byte.
        std::size_t last = text.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) {
            --last;
        }
        std::size_t pos = last;
        // Decoding must end exactly at the text's end: in a space followed by a stray 0x80, it
        // stops one byte short, so both bytes stay.
        if (!isGoSpace(tool::DecodeUtf8(text, pos)) || pos != text.size()) {
            break;
        }
        text.remove_suffix(text.size() - last);
    }
    return text;
}

}  // namespace golang
