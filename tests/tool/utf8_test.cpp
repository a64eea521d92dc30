/*
 * Checks that cleaning a text keeps valid UTF-8 and replaces the rest, and that encoding a code
 * point never yields a surrogate.
 */
#include <gtest/gtest.h>

#include "tool/utf8.hpp"

namespace {

struct SanitizeCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Utf8, EveryBadByteBecomesOneReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Replacements are counted by byte, not by sequence: the cut-off E6 96 gives two, and the
    // three-byte surrogate ED A0 80 gives three.
    const SanitizeCase cases[] = {
        {"ascii", "user_name", "user_name"},
        {"two, three and four bytes", "caf\xC3\xA9 \xE6\x96\xB0 \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xE6\x96\xB0 \xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80z", "a" + fffd + "z"},
        {"truncated sequence at end", "a\xE6\x96", "a" + fffd + fffd},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"overlong three-byte", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"encoded surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"invalid lead byte", "\xFF", fffd},
        {"replacement itself stays", fffd, fffd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::SanitizeUtf8(c.input), c.expected) << c.name;
    }
}

TEST(Utf8, EncodesAndRejectsSurrogates) {
    // The calls append to one string, so the result shows two, three and four bytes in turn, the
    // middle three being the replacement for 0xD800.
    std::string out;
    tool::AppendUtf8(out, U'\u00C9');
    tool::AppendUtf8(out, 0xD800);
    tool::AppendUtf8(out, 0x1F600);
    EXPECT_EQ(out, "\xC3\x89\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

}  // namespace
