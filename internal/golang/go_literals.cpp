#include "golang/go_literals.hpp"

#include <array>
#include <cstddef>

#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace golang {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

// The length of the leading run of bytes that need no change: most texts are all of it,
// and are then copied whole.
template <typename Plain>
std::size_t plainPrefix(std::string_view text, Plain plain) {
    std::size_t pos = 0;
    while (pos < text.size() && plain(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos;
}

// ASCII that a line comment holds as it is: all but the line breaks and NUL.
bool keptInComment(unsigned char b) {
    return b < 0x80 && b != '\r' && b != '\n' && b != '\0';
}

// ASCII that stands for itself inside a Go string literal: printable, no quote or backslash.
constexpr std::array<bool, 256> kPlainInLiteral = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) {
        plain[b] = b != '"' && b != '\\';
    }
    return plain;
}();

bool plainInLiteral(unsigned char b) {
    return kPlainInLiteral[b];
}

constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";  // U+FFFD

// Appends text with some of its characters replaced, the runs between them copied whole:
// first the leading run of bytes for which plain holds, then character by character, where
// replace passes pos over one character and gives its replacement, or nothing when it
// stays. The comment and the literal writer differ only in their replacements.
template <typename Plain, typename Replace>
void appendReplacing(std::string& out, std::string_view text, Plain plain, Replace replace) {
    std::size_t pos = plainPrefix(text, plain);
    if (pos == text.size()) {
        out += text;
        return;
    }
    std::size_t kept = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::string_view replacement = replace(text, pos);
        if (replacement.empty()) {
            continue;
        }
        out.append(text, kept, start - kept);
        out += replacement;
        kept = pos;
    }
    out.append(text, kept, text.size() - kept);
}

// In a comment: a line break becomes a blank; NUL, a byte-order mark or a bad byte U+FFFD.
std::string_view commentReplacement(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        if (b == '\r' || b == '\n') {
            return " ";
        }
        return b == '\0' ? kReplacementText : std::string_view{};
    }
    const char32_t cp = tool::DecodeUtf8(text, pos);
    return cp == kByteOrderMark || tool::IsInvalidByte(cp, start, pos) ? kReplacementText
                                                                       : std::string_view{};
}

// A byte as "\xHH", in room that the caller keeps.
std::string_view hexEscape(unsigned char b, std::array<char, 4>& room) {
    room = {'\\', 'x', tool::HexDigit(b >> 4), tool::HexDigit(b & 0xF)};
    return {room.data(), room.size()};
}

// In a literal: quotes, backslashes and control characters get their escapes, a byte-order
// mark "\ufeff" and a bad byte "\xHH".
std::string_view literalEscape(std::string_view text, std::size_t& pos, std::array<char, 4>& room) {
    const std::size_t start = pos;
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        switch (b) {
            case '"':
                return "\\\"";
            case '\\':
                return "\\\\";
            case '\n':
                return "\\n";
            case '\r':
                return "\\r";
            case '\t':
                return "\\t";
            default:
                return b >= 0x20 && b != 0x7F ? std::string_view{} : hexEscape(b, room);
        }
    }
    const char32_t cp = tool::DecodeUtf8(text, pos);
    if (tool::IsInvalidByte(cp, start, pos)) {
        return hexEscape(b, room);
    }
    return cp == kByteOrderMark ? "\\ufeff" : std::string_view{};
}

}  // namespace

void appendComment(std::string& out, std::string_view text) {
    appendReplacing(out, text, keptInComment, commentReplacement);
}

void appendQuoted(std::string& out, std::string_view text) {
    std::array<char, 4> room{};
    appendReplacing(out, text, plainInLiteral, [&room](std::string_view t, std::size_t& pos) {
        return literalEscape(t, pos, room);
    });
}

}  // namespace golang
