#pragma once
// Outside text (names, types, comments from the server) inside Go source: as a string
// literal's content, and as a line comment.
#include <string>
#include <string_view>

namespace golang {

// Appends text as the inside of a Go interpreted string literal that unquotes to exactly
// these bytes: quotes, backslashes and control characters are escaped, and so are the
// byte-order mark and bytes that are not valid UTF-8, which Go source cannot hold.
void appendQuoted(std::string& out, std::string_view text);

// Appends a comment's text so that it stays one line comment of valid Go source: line
// breaks become blanks, and NUL, a byte-order mark or a bad byte becomes U+FFFD. Runs of
// bytes that stay are copied at once.
void appendComment(std::string& out, std::string_view text);

}  // namespace golang
