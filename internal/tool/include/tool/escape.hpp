#pragma once
// Text from outside (table and file names, paths, a server's words) as a line shows it:
// every character that a terminal takes as a command, or that breaks or reorders the line,
// stands as an escape, so that a name holding an escape sequence or a line feed can neither
// colour the terminal nor fake a line of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

// The longest escape, "\u202e".
inline constexpr std::size_t kLongestEscape = 6;

// The escape for the character at text[pos], pos moved past it: its length in out, or 0
// when the character is shown as it is. Escaped are line feed, carriage return and tab as
// \n, \r and \t; the other C0 controls, DEL, and a byte 0x80 to 0x9F that starts no valid
// UTF-8 sequence (a C1 control to a terminal that reads bytes) as \xNN; the C1 controls
// U+0080 to U+009F and the bidirectional embeddings, overrides and isolates (U+202A to
// U+202E, U+2066 to U+2069) as \uNNNN. Every other byte, invalid ones included, stays.
std::size_t EscapeAt(std::string_view text, std::size_t& pos, char (&out)[kLongestEscape]);

// Hands the shown form of text to sink in pieces, in order: runs of text as they are, and
// each escape. Allocates nothing, for the panic printer.
template <class Sink>
void ForEachShownPiece(std::string_view text, Sink&& sink) {
    char escape[kLongestEscape];
    std::size_t run = 0;  // where the bytes not yet handed on begin
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (const std::size_t length = EscapeAt(text, pos, escape); length > 0) {
            if (start > run) {
                sink(text.substr(run, start - run));
            }
            sink(std::string_view(escape, length));
            run = pos;
        }
    }
    if (run < text.size()) {
        sink(text.substr(run));
    }
}

// The shown form of text in one string.
std::string EscapeControls(std::string_view text);

}  // namespace tool
