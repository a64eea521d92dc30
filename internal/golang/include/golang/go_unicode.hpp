#pragma once
// What the Go toolchain of the generated code (1.19) takes a code point for. It knows
// Unicode 13: a letter or digit assigned later is no letter or digit to it, and such code
// points count as any other sign.
#include <string_view>

namespace golang {

// A letter (category L), as Go's unicode.IsLetter has it.
bool isLetter(char32_t cp);

// A letter or decimal digit Go takes into an identifier (ASCII, "_" included, or beyond).
bool isIdentifierChar(char32_t cp);

// A letter Go takes as the first character of an identifier, "_" included: no digit.
bool isIdentifierStart(char32_t cp);

// A character whose Go identifier is exported: an upper-case letter (category Lu).
bool isExportedStart(char32_t cp);

// White space to Go (unicode.IsSpace): what strings.TrimSpace takes off the ends of a
// text, and gofmt off the end of a comment.
bool isGoSpace(char32_t cp);

// The text without the white space Go's strings.TrimSpace takes off its ends (a bad byte
// is none).
std::string_view trimGoSpace(std::string_view text);

}  // namespace golang
