/*
 * Compares the field line rendered for one column, byte for byte, with a line written out in full,
 * for names and comments that could cut a Go comment, tag or identifier short. Each case goes
 * through fieldLine, so the Go name, the type, both tags and the trailing comment are pinned at
 * once. The cases share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

using namespace std::string_literals;

struct HostileCase {
    const char* what;
    Column column;
    std::string expected;
};

// Names and comments from the server that must not break the Go source around them.
TEST(GoLiterals, HostileColumnsStayOneValidField) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Each CR or LF in a comment becomes one blank, so "one\r\ntwo" comes out with two. The s
    // suffix on a literal that holds a NUL keeps the bytes after it; without it the std::string
    // would end at "x".
    const HostileCase cases[] = {
        {"line breaks in a comment",
         {"a", "int", "one\r\ntwo\nthree\r"},
         "\tA    int    `json:\"a\" xorm:\"a INT\"`    //one  two three \n"},
        {"backquote in the name",
         {"a`b", "varchar", "x"},
         "\tA_b    string    \"json:\\\"a_b\\\" xorm:\\\"a`b VARCHAR\\\"\"    //x\n"},
        {"quote and backslash in the name",
         {"say \"hi\"\\", "text", ""},
         "\tSay__hi__    string    `json:\"say _hi__\" xorm:\"'say \\\"hi\\\"\\\\' TEXT\"`"
         "    //\n"},
        {"control characters in the name",
         {"a\tb\nc", "int", ""},
         "\tA_b_c    int    `json:\"a_b_c\" xorm:\"a\\tb\\nc INT\"`    //\n"},
        {"letter without case",
         {"\xE6\x96\xB0_\xE5\x90\x8D", "int", "\xE6\x96\xB0"},
         "\tX\xE6\x96\xB0\xE5\x90\x8D    int    `json:\"\xE6\x96\xB0_\xE5\x90\x8D\" "
         "xorm:\"\xE6\x96\xB0_\xE5\x90\x8D INT\"`    //\xE6\x96\xB0\n"},
        {"letter newer than the Go toolchain",
         {"a\xF0\x9D\xBC\x80", "int", ""},
         "\tA_    int    `json:\"a_\" xorm:\"a\xF0\x9D\xBC\x80 INT\"`    //\n"},
        {"leading digit",
         {"1st", "int", ""},
         "\tX1st    int    `json:\"1st\" xorm:\"1st INT\"`    //\n"},
        {"underscore alone", {"_", "int", ""}, "\tX    int    `json:\"_\" xorm:\"_ INT\"`    //\n"},
        {"empty name", {"", "int", ""}, "\tX    int    `json:\"_\" xorm:\" INT\"`    //\n"},
        {"NUL, byte-order mark, bad byte in a comment",
         {"a", "int", "x\0y\xEF\xBB\xBFz\xFF"s},
         "\tA    int    `json:\"a\" xorm:\"a INT\"`    //x" + fffd + "y" + fffd + "z" + fffd +
             "\n"},
        // The tag keeps the exact bytes through escapes, the identifier cannot.
        {"NUL, byte-order mark, bad byte in the name",
         {"a\0b\xEF\xBB\xBF\xFF"s, "int", ""},
         "\tA_b__    int    `json:\"a_b__\" xorm:\"a\\x00b\\ufeff\\xff INT\"`    //\n"},
    };
    // EXPECT_EQ lets the later cases run after a mismatch, and what tells which one failed.
    for (const auto& c : cases) {
        EXPECT_EQ(fieldLine(c.column), c.expected) << c.what;
    }
}

}  // namespace
