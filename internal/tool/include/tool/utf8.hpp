#pragma once
// UTF-8 decoding with the replacement rule the generator relies on: a byte that does not
// start a valid, shortest-form sequence of a scalar value is consumed alone and stands
// for U+FFFD.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos] and advances pos past it (one byte when invalid).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// True when DecodeUtf8 gave U+FFFD for one invalid byte (start..pos), not for a U+FFFD
// that the text really holds.
inline bool IsInvalidByte(char32_t cp, std::size_t start, std::size_t pos) {
    return cp == kReplacement && pos == start + 1;
}

// True when every byte is ASCII: most names are, and take a shorter way.
inline bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Appends the UTF-8 form of cp; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The text with every invalid byte replaced by U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view text);

}  // namespace tool
