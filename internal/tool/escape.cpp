/*
 * Turns control and bidirectional formatting characters into visible backslash escapes, leaving
 * other text as it stands; EscapeAt decides for one character, and EscapeControls joins the pieces
 * ForEachShownPiece hands it.
 */
#include "tool/escape.hpp"

#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace tool {
namespace {

// The bidirectional formatting characters that reorder what follows them on the line.
bool isBidiControl(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::size_t hexEscape(char kind, char32_t value, std::size_t digits, char (&out)[kLongestEscape]) {
    out[0] = '\\';
    out[1] = kind;
    for (std::size_t i = 0; i < digits; ++i) {
        // Highest digit first: four digits shift by 12, 8, 4, then 0.
        out[2 + i] = HexDigit(static_cast<int>(value >> (4 * (digits - 1 - i))));
    }
    return 2 + digits;
}

}  // namespace

// Needs pos inside text. Returns the escape's length in out, which gets no NUL, or 0 when the
// character stands raw.
std::size_t EscapeAt(std::string_view text, std::size_t& pos, char (&out)[kLongestEscape]) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
        ++pos;
        return 0;
    }
    const std::size_t start = pos;
    const char32_t cp = DecodeUtf8(text, pos);
    const char named = cp == '\n' ? 'n' : cp == '\r' ? 'r' : cp == '\t' ? 't' : '\0';
    if (named != '\0') {
        out[0] = '\\';
        out[1] = named;
        return 2;
    }
    // Invalid input shows its raw byte, not cp: a lone 0x9B is escaped, a lone 0xFF stays.
    if (cp < 0x20 || cp == 0x7F || (IsInvalidByte(cp, start, pos) && byte <= 0x9F)) {
        return hexEscape('x', byte, 2, out);
    }
    if ((cp >= 0x80 && cp <= 0x9F) || isBidiControl(cp)) {
        return hexEscape('u', cp, 4, out);
    }
    return 0;
}

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    ForEachShownPiece(text, [&shown](std::string_view piece) { shown += piece; });
    return shown;
}

}  // namespace tool
