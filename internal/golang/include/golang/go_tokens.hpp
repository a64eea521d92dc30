#pragma once
// Go source compared as Go reads it. A model file that someone ran gofmt on, or that an
// editor formatted on save, holds other bytes than the text the next run renders, yet says
// the same; such a file is to be left alone rather than rewritten on every run.
#include <string_view>

namespace golang {

// Whether both texts are Go source that Go's scanner takes without an error and they give
// the same tokens once semicolons are inserted where Go inserts them at the end of a line:
// identifiers, keywords, operators, numbers, runes and the literal text of every string
// (raw strings and struct tags included) alike byte for byte, line comments alike but for
// white space after "//" and at their end, general comments alike byte for byte. Other
// white space, a byte-order mark at the start and the final line feed do not count, line
// ends only where Go puts a semicolon: two fields joined on one line differ. A text Go's
// scanner refuses (bad UTF-8, NUL, a byte-order mark further on, an unterminated literal
// or comment, a bad escape or number, a character outside Go's tokens) is like no text,
// not even itself.
bool sameGoTokens(std::string_view a, std::string_view b);

}  // namespace golang
