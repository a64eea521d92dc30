#pragma once
// Unicode simple case mappings: each code point to its single upper-case, lower-case or
// case-folded counterpart, with no language-specific rules and no expansions ("ß" stays
// "ß"). The settings reader matches member names by folding, the model rules map names and
// types and compare file names as the Go toolchain does.
#include <string>
#include <string_view>

namespace tool {

enum class Case { Upper, Lower };

// The code point's simple upper or lower case; ASCII exchanges A to Z with a to z.
char32_t SimpleCase(char32_t cp, Case which);

// The code point's simple case folding: "K", "k" and the Kelvin sign fold alike, as do "ſ"
// and "s", "ς" and "σ".
char32_t SimpleFold(char32_t cp);

// Sets out to the text with every code point in its simple upper or lower case; bad bytes
// give U+FFFD. The string keeps its room, so a list of them reused from table to table
// allocates nothing once it has grown.
void AssignCase(std::string& out, std::string_view text, Case which);

// The same as a new string.
std::string MapCase(std::string_view text, Case which);

// The text with every code point simply case-folded; bad bytes give U+FFFD. Two file names
// Go refuses in one package, as equal but for letter case, fold alike.
std::string Folded(std::string_view text);

}  // namespace tool
