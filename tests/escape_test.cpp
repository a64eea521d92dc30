// Outside text as a line shows it: what a terminal would obey, or what would break or
// reorder the line, escaped; everything else byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tool/escape.hpp"

namespace {

TEST(EscapeControls, EscapesWhatATerminalObeysAndKeepsTheRest) {
    const struct {
        const char* name;
        // A std::string with a given length can hold the NUL, where a plain literal would end.
        // Some literals below are split because a hexadecimal escape would also take in the digits
        // "31" after it.
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "user_info 用户 ~!", "user_info 用户 ~!"},
        {"an empty text", "", ""},
        {"named escapes", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"a colour sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"NUL, the last C0 and DEL", std::string("\0\x1f\x7f", 3), "\\x00\\x1f\\x7f"},
        {"C1 controls as characters",
         "\xc2\x80|\xc2\x9b"
         "31m|\xc2\x85",
         "\\u0080|\\u009b31m|\\u0085"},
        {"the first character past C1", "\xc2\xa0", "\xc2\xa0"},
        {"C1 controls as lone bytes",
         "\x9b"
         "31m\x80",
         "\\x9b31m\\x80"},
        {"other invalid bytes stay", "\xa0\xff\xc3", "\xa0\xff\xc3"},
        {"a C1 byte cut from its lead", "\xe2\x80", "\xe2\\x80"},
        {"bidirectional overrides and isolates",
         "\u202a\u202b\u202c\u202d\u202e|\u2066\u2067\u2068\u2069",
         "\\u202a\\u202b\\u202c\\u202d\\u202e|\\u2066\\u2067\\u2068\\u2069"},
        {"their neighbours stay", "\u2029\u202f\u2065\u206a\u200f",
         "\u2029\u202f\u2065\u206a\u200f"},
        {"a U+FFFD of the text stays", "\ufffd", "\ufffd"},
        {"a backslash stays", "a\\nb", "a\\nb"},
    };
    // A backslash is not escaped, so a real line feed and a typed "\n" look the same in the
    // result.
    for (const auto& c : cases) {
        EXPECT_EQ(tool::EscapeControls(c.text), c.shown) << c.name;
    }
}

}  // namespace
