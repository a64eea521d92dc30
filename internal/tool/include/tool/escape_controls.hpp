#pragma once
// Outside text (a server's words, a name, a path) written into one of the command's lines:
// a character that would end the line or steer the terminal is written as an escape, so
// that the text can neither fake a line nor colour the screen.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

// Room for the longest escape, "\u202e".
using EscapeBuffer = std::array<char, 6>;

// The piece of the escaped text that begins at text[pos] (pos < text.size()), and pos moved
// past what it stands for: either a run of text that stands as it is, or the escape of one
// control character, written into buffer. The control characters are C0 and DEL (\n, \r
// and \t, else \x and two lower-case hexadecimal digits: \x1b, \x7f), C1 and the
// bidirectional embeddings, overrides and isolates U+202A to U+202E and U+2066 to U+2069
// (\u and four: \u009b, \u202e). Bytes that are not UTF-8 stand as they are. Allocates
// nothing.
std::string_view NextEscapedPiece(std::string_view text, std::size_t& pos, EscapeBuffer& buffer);

// The whole text with each control character written as its escape.
std::string EscapeControls(std::string_view text);

}  // namespace tool
