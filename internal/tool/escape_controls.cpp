#include "tool/escape_controls.hpp"

#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace tool {
namespace {

// A character that must not stand raw in a line: C0 and DEL end the line or steer the
// terminal, C1 holds a one-character CSI, and the bidirectional embeddings, overrides and
// isolates reorder what follows them on the screen.
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// The character at text[pos] and the position after it, when it is one to escape.
bool controlAt(std::string_view text, std::size_t pos, char32_t& cp, std::size_t& next) {
    next = pos;
    cp = DecodeUtf8(text, next);
    // An invalid byte decodes as U+FFFD, which is no control: it stands as it is.
    return isControl(cp);
}

std::string_view escapeOf(char32_t cp, EscapeBuffer& buffer) {
    switch (cp) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    const auto digit = [cp](int shift) { return HexDigit(static_cast<int>(cp >> shift)); };
    if (cp < 0x80) {
        buffer = {'\\', 'x', digit(4), digit(0)};
        return {buffer.data(), 4};
    }
    buffer = {'\\', 'u', digit(12), digit(8), digit(4), digit(0)};
    return {buffer.data(), 6};
}

}  // namespace

std::string_view NextEscapedPiece(std::string_view text, std::size_t& pos, EscapeBuffer& buffer) {
    char32_t cp = 0;
    std::size_t next = 0;
    if (controlAt(text, pos, cp, next)) {
        pos = next;
        return escapeOf(cp, buffer);
    }
    const std::size_t start = pos;
    pos = next;
    while (pos < text.size() && !controlAt(text, pos, cp, next)) {
        pos = next;
    }
    return text.substr(start, pos - start);
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EscapeBuffer buffer;
    for (std::size_t pos = 0; pos < text.size();) {
        out += NextEscapedPiece(text, pos, buffer);
    }
    return out;
}

}  // namespace tool
