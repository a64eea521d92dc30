#pragma once
// What the Go toolchain of the generated code (1.19) takes a code point for. It knows
// Unicode 13: a letter or digit assigned later is no letter or digit to it, and such code
// points count as any other sign.
namespace model {

// A letter (category L), as Go's unicode.IsLetter has it.
bool isLetter(char32_t cp);

// A letter or decimal digit Go takes into an identifier (ASCII, "_" included, or beyond).
bool isIdentifierChar(char32_t cp);

// A character whose Go identifier is exported: an upper-case letter (category Lu).
bool isExportedStart(char32_t cp);

}  // namespace model
