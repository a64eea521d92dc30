/*
 * Maps case one code point at a time, through ICU's simple mappings or, for ASCII, mostly by
 * adding or subtracting 32. The string functions decode UTF-8, map each code point and append it
 * again. An invalid byte decodes to U+FFFD, which has no case and so comes out as itself.
 */
#include "tool/unicode_case.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "tool/utf8.hpp"

namespace tool {

char32_t SimpleCase(char32_t cp, Case which) {
    if (cp < 0x80) {
        if (which == Case::Upper && cp >= U'a' && cp <= U'z') {
            return cp - 32;
        }
        if (which == Case::Lower && cp >= U'A' && cp <= U'Z') {
            return cp + 32;
        }
        return cp;
    }
    const auto c = static_cast<UChar32>(cp);
    return static_cast<char32_t>(which == Case::Upper ? u_toupper(c) : u_tolower(c));
}

char32_t SimpleFold(char32_t cp) {
    // The default option leaves out the Turkic rules: "I" folds to "i", not to the dotless "ı".
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

void AssignCase(std::string& out, std::string_view text, Case which) {
    // Emptied before text is read, so text must not point into out.
    out.clear();
    if (IsAscii(text)) {
        out.resize(text.size());
        // For Upper, 'b' (98) lies within 'a' to 'a' + 25 and becomes 98 - 32 = 66, 'B'.
        const char from = which == Case::Upper ? 'a' : 'A';
        const int shift = which == Case::Upper ? -32 : 32;
        std::transform(text.begin(), text.end(), out.begin(), [from, shift](char c) {
            return c >= from && c <= from + 25 ? static_cast<char>(c + shift) : c;
        });
        return;
    }
    // Only a first guess: an invalid byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(SimpleCase(byte, which));
            ++pos;
            continue;
        }
        // DecodeUtf8 moves pos on itself.
        AppendUtf8(out, SimpleCase(DecodeUtf8(text, pos), which));
    }
}

std::string MapCase(std::string_view text, Case which) {
    std::string out;
    AssignCase(out, text, which);
    return out;
}

std::string Folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const char c = text[pos]; (c & 0x80) == 0) {  // ASCII, nearly every name
            // Must agree with SimpleFold, so that "K" meets the Kelvin sign at "k".
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            ++pos;
            continue;
        }
        AppendUtf8(out, SimpleFold(DecodeUtf8(text, pos)));
    }
    return out;
}

}  // namespace tool
