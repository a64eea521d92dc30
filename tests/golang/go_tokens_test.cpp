// The comparison of Go source that spares a reformatted model: what gofmt and editors change
// passes, what changes a token, a literal's bytes, a comment or a line end Go reads does
// not, and text Go's scanner refuses matches nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "golang/go_tokens.hpp"

namespace {

using namespace std::string_literals;

using golang::sameGoTokens;

// One comparison of two texts. The name is what a failure prints, so it should say what differs
// between a and b; which text stands first does not matter, since the test tries both orders.
struct Pair {
    const char* name;
    std::string a;
    std::string b;
    bool same;
};

// A model as the command writes it, and as gofmt 1.19 leaves it.
const std::string kRendered =
    "package models\nimport \"time\"\ntype ShopOrder struct {\n"
    "\tId    int    `json:\"id\" xorm:\"id BIGINT pk autoincr\"`    //row number\n"
    "\tBuyerName    string    \"json:\\\"b`\\\" xorm:\\\"b VARCHAR\\\"\"    //buyer\n"
    "\tPaidAt    time.Time    `json:\"paid_at\" xorm:\"paid_at DATETIME\"`    //\n}";
// Against kRendered, only layout differs: blank lines after the package and import lines, a final
// line feed, and padding. Names are filled to one more than the longest, so "Id" gets 8 blanks to
// match "BuyerName" and its one. The tags and the comment texts are the same bytes. BuyerName's
// tag is an interpreted string because it holds a backquote, which a raw one cannot.
const std::string kFormatted =
    "package models\n\nimport \"time\"\n\ntype ShopOrder struct {\n"
    "\tId        int       `json:\"id\" xorm:\"id BIGINT pk autoincr\"` //row number\n"
    "\tBuyerName string    \"json:\\\"b`\\\" xorm:\\\"b VARCHAR\\\"\"         //buyer\n"
    "\tPaidAt    time.Time `json:\"paid_at\" xorm:\"paid_at DATETIME\"` //\n}\n";

// The rows up to the blank line must match, those after it must not. Many turn on the semicolon
// Go's scanner puts at a line end after a name, a literal, return, ++ or a closing bracket:
// "f(a,\nb)" equals "f(a, b)" because a comma draws none, while "return\nx" differs from "return
// x". Comments count as well: in "a //c\nb" the semicolon comes before the comment, just as in
// "a\n//c\nb".
TEST(GoTokens, ReformattingPassesAndEveryChangeGoReadsDoesNot) {
    const Pair cases[] = {
        {"gofmt's layout", kRendered, kFormatted, true},
        {"a final line feed", "package p", "package p\n", true},
        {"a byte-order mark at the start", "package p", "\xEF\xBB\xBFpackage p", true},
        {"carriage returns before line feeds", "package p\nvar x = 1 //c\n",
         "package p\r\nvar x = 1 //c\r\n", true},
        {"blank lines and indentation", "type T struct {\nA int\n}",
         "type T struct {\n\n\t\tA int\n\n}", true},
        {"white space after // and at a comment's end", "x //row number\n",
         "x //\t row number \t\n", true},
        {"white space beyond ASCII at a comment's end, which gofmt takes off",
         "x //c\xE2\x80\xA8\n", "x //c\n", true},
        {"a written semicolon where Go inserts one", "var x = 1;\nvar y = 2",
         "var x = 1\nvar y = 2", true},
        {"a line end where Go inserts none", "f(a,\nb)", "f(a, b)", true},
        {"after a keyword that ends no statement", "import\n\"time\"", "import \"time\"", true},
        {"a comment that ends a line before the next one", "a //c\nb", "a\n//c\nb", true},
        {"a general comment over two lines as the line end", "a /* x\n */ b", "a\n/* x\n */ b",
         true},

        {"two fields joined on one line", "type T struct {\n\tA int\n\tB int\n}",
         "type T struct {\n\tA int\tB int\n}", false},
        {"a line split", "type T struct {\n\tA int\n}", "type T struct {\n\tA\n\tint\n}", false},
        {"a line end after return", "return\nx", "return x", false},
        {"a line end after )", "f()\ng()", "f() g()", false},
        {"a line end after ++", "i++\nj++", "i++ j++", false},
        {"a line end after a general comment on the line", "a /* x */\nb", "a /* x */ b", false},
        {"a field's type", kRendered,
         "package models\nimport \"time\"\ntype ShopOrder struct {\n"
         "\tId    int64    `json:\"id\" xorm:\"id BIGINT pk autoincr\"`    //row number\n"
         "\tBuyerName    string    \"json:\\\"b`\\\" xorm:\\\"b VARCHAR\\\"\"    //buyer\n"
         "\tPaidAt    time.Time    `json:\"paid_at\" xorm:\"paid_at DATETIME\"`    //\n}",
         false},
        {"blanks inside a raw tag", "A int `json:\"a\" xorm:\"a\"`",
         "A int `json:\"a\"  xorm:\"a\"`", false},
        {"a tag spelt as an interpreted string", "A int `x`", "A int \"x\"", false},
        {"an escape for the same byte", "s := \"aA\"", "s := \"a\\x41\"", false},
        {"a carriage return inside a raw string", "s := `a\rb`", "s := `ab`", false},
        {"a zero-width space, no white space to Go", "x //c\xE2\x80\x8B\n", "x //c\n", false},
        {"white space inside a comment", "x //a b\n", "x //a  b\n", false},
        {"a carriage return inside a comment", "x //a\rb\n", "x //ab\n", false},
        {"a line comment made a general one", "x //c\n", "x /*c*/\n", false},
        {"white space inside a general comment", "x /* c */\n", "x /*c*/\n", false},
        {"an empty comment dropped", "x //\n", "x\n", false},
        {"one identifier or two", "ab", "a b", false},
        {"&^= or & ^=", "a &^= b", "a & ^= b", false},
        {"<- or < -", "x<-y", "x< -y", false},
        {"... or . ..", "f(a...)", "f(a. ..)", false},
        {"++ or + +", "a++", "a+ +", false},
        {"a float or two tokens", "x = 1.5", "x = 1. 5", false},
        {"a number's spelling", "x = 0x1F", "x = 0X1f", false},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(sameGoTokens(c.a, c.b), c.same) << c.name;
        // The answer must not depend on which text is the old one: a final line feed or a
        // byte-order mark, for instance, may stand in either.
        EXPECT_EQ(sameGoTokens(c.b, c.a), c.same) << c.name << " (the other way round)";
    }
}

// Text Go's scanner refuses is no Go source: it matches nothing, not even itself, so a file
// holding it is always rewritten.
TEST(GoTokens, TextGoRefusesMatchesNothing) {
    // Several rows sit just past a limit that the next test's list keeps within: "\400" is 256
    // where '\377' is 255, the largest byte, and U+110000 follows U+10FFFF, the last code point.
    // "08" is a bad octal number, though 08.5 and 089i are fine, and 0x1.0 lacks the exponent that
    // 0x1.8P3 has. A quote may be escaped only in the kind of literal it delimits.
    const char* const refused[] = {
        "//\xFF",                 // bad UTF-8, in a comment too
        "s := \"\xC0\xAF\"",      // an overlong form
        "s := \"\xED\xA0\x80\"",  // a surrogate
        "x\xEF\xBB\xBF",          // a byte-order mark after the start
        "s := \"a",
        "s := \"a\nb\"",
        "s := `a",
        "r := 'a",
        "/* open",
        "s := \"\\q\"",
        "s := \"\\400\"",
        "s := \"\\uD800\"",
        "s := \"\\U00110000\"",
        "s := \"\\x4\"",
        "r := '\\\"'",
        "s := \"\\'\"",
        "r := 'ab'",
        "r := ''",
        "n := 08",
        "n := 0x",
        "n := 1e",
        "n := 0b12",
        "n := 1__0",
        "n := 0x1.0",
        "n := 0o1.5",
        "n := 1_",
        "n := 0_x",
        "n := 0x_",
        "n := 1e+_1",
        "a @ b",
        "a # b",
        "a $ b",
        "a \\ b",
        "a ? b",
        "a \xE2\x82\xAC b",  // €: no letter
        "x\xEA\x9F\x80",     // a letter of Unicode 14, which Go 1.19 does not know
        "\xD9\xA3x",         // a digit beyond ASCII cannot begin an identifier
    };
    for (const char* text : refused) {
        // The two sides are the same bytes, so a shortcut that calls equal texts a match before
        // scanning them would fail here.
        EXPECT_FALSE(sameGoTokens(text, text)) << text;
    }
    // This stands outside the list because a const char* ends at the NUL: there it would read "x
    // //a", which is good Go and matches itself. The s suffix keeps all 7 characters.
    const std::string withNul = "x //a\0b"s;
    EXPECT_FALSE(sameGoTokens(withNul, withNul));
    // Only a mark at the very start is passed over; the second is then a mark after the start,
    // which Go refuses. Comparing with plain "x" would show a scanner that skips both.
    EXPECT_FALSE(sameGoTokens("\xEF\xBB\xBF\xEF\xBB\xBFx", "x")) << "a second byte-order mark";
}

// Forms Go takes, each equal to itself.
TEST(GoTokens, EveryFormGoTakesIsItself) {
    const char* const taken[] = {
        "n := 08.5",
        "n := 089i",
        "n := 0x1p-2",
        "n := 0X_1F",
        "n := 1_000",
        "n := 0o17",
        "n := 0b1010",
        "n := .5e+3",
        "n := 0.",
        "n := 1E9i",
        "n := 0x1.8P3",
        "n := 017",
        "r := '\\''",
        "r := '\\x7f'",
        "r := '\\u12e4'",
        "r := '\\377'",
        "r := '中'",
        "s := \"\\\"\\a\\b\\f\\n\\r\\t\\v\\\\\\U0010FFFF\"",
        "s := `a\"b\\`",
        "a\xD9\xA3 := \xC7\x85x",  // an Arabic digit inside a name, a title-case letter
        "x /**/ y",
        "x /*/ */ y",
        "a &&= b",
        "x <<= 1 >>= 2 &^ 3",
        "~T",
        "a := b[1:2]",
        "",
        "\xEF\xBB\xBF",
    };
    for (const char* text : taken) {
        EXPECT_TRUE(sameGoTokens(text, text)) << text;
    }
}

}  // namespace
