/*
 * Feeds texts to tool::ReadJson and checks either what its listener hears or which fault comes
 * back. A Recorder takes the calls in order: wantsMember for a name, then stringValue or
 * otherValue for that member's value, or notAnObject for another kind of top level. toldBy reduces
 * a whole read to one string, so a test can compare it in a single line. Two tables cover refused
 * texts and the place and wording of faults; the tests after them cover the nesting limit and very
 * large inputs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/processor_time.hpp"
#include "tool/expected.hpp"
#include "tool/json_reader.hpp"

namespace {

using namespace std::string_literals;

// U+FFFD, the replacement character, in UTF-8: three bytes, which the size checks on replaced
// bytes rely on.
const std::string kFffd = "\xEF\xBF\xBD";

// Everything the reader tells, in order, every member wanted: a top level that is no object
// as "top:<kind>", a member as its name followed by "=\"<string>\"" or ":<kind>", each with a
// space after it. The names and strings are kept whole beside it.
class Recorder final : public tool::TopLevelListener {  // NOLINT(*-virtual-class-destructor)
  public:
    void notAnObject(std::string_view kind) override { told += "top:" + std::string(kind) + " "; }
    bool wantsMember(std::string_view name) override {
        names.emplace_back(name);
        // No space yet: the call for the value completes the entry, so {"Host":"a"} gives Host,
        // then ="a" and the space.
        told += std::string(name);
        return true;
    }
    void stringValue(std::string value) override {
        told += "=\"" + value + "\" ";
        // The move comes last, because the line above still needs the value's text.
        strings.push_back(std::move(value));
    }
    void otherValue(std::string_view kind) override { told += ":" + std::string(kind) + " "; }

    std::string told;
    std::vector<std::string> names;
    std::vector<std::string> strings;
};

// What a valid text tells, or "invalid".
std::string toldBy(std::string_view text) {
    Recorder heard;
    // What was heard counts only when the read succeeds. In {"UserName":"u","Host":"a" x the fault
    // follows two whole members, and the answer is still "invalid".
    return tool::ReadJson(text, heard) ? heard.told : "invalid";
}

struct InvalidCase {
    const char* name;
    // A std::string rather than a const char*, so that a text can hold a NUL. The rows with one
    // need the s suffix: without it "NUL after value" would shrink to a valid object and the test
    // would fail.
    std::string text;
};

TEST(JsonReader, InvalidTextIsRefused) {
    // Each row breaks one rule of the grammar. The literal with 0x1F is split before the b because
    // a hexadecimal escape takes in every hex digit after it, and b is one; "\x01st" needs no
    // split, as s is none.
    const InvalidCase cases[] = {
        {"empty", ""},
        {"whitespace only", " \t\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF{\"Host\":\"a\"}"},
        {"line comment", "// note\n{\"Host\":\"a\"}"},
        {"block comment", "{\"Host\":\"a\" /* note */}"},
        {"trailing comma", "{\"Host\":\"a\",}"},
        {"trailing comma in nested array", "{\"Host\":\"a\",\"x\":[1,]}"},
        {"leading comma", "{,\"Host\":\"a\"}"},
        {"single quotes", "{'Host':'a'}"},
        {"unquoted name", "{Host:\"a\"}"},
        {"number as name", "{1:\"a\"}"},
        {"raw line feed in string", "{\"Host\":\"a\nb\"}"},
        {"raw tab in string", "{\"Host\":\"a\tb\"}"},
        {"raw NUL in string", "{\"Host\":\"a\0b\"}"s},
        {"raw 0x1F in string",
         "{\"Host\":\"a\x1F"
         "b\"}"},
        {"raw control in name", "{\"Ho\x01st\":\"a\"}"},
        {"garbage after value", "{\"Host\":\"a\"} x"},
        {"second value", "{\"Host\":\"a\"}{}"},
        {"NUL after value", "{\"Host\":\"a\"}\0"s},
        {"bad escape", "{\"Host\":\"\\x41\"}"},
        {"escaped apostrophe", "{\"Host\":\"\\'\"}"},
        {"short unicode escape", "{\"Host\":\"\\u41\"}"},
        {"non-hex unicode escape", "{\"Host\":\"\\u12G4\"}"},
        {"upper-case U escape", "{\"Host\":\"\\U0041\"}"},
        {"backslash at end", "{\"Host\":\"\\"},
        {"unterminated string", "{\"Host\":\"a"},
        {"unclosed object", "{\"Host\":\"a\""},
        {"missing colon", "{\"Host\" \"a\"}"},
        {"missing comma", "{\"Host\":\"a\" \"DbName\":\"b\"}"},
        {"missing value", "{\"Host\":}"},
        {"extra closing brace", "{\"Host\":\"a\"}}"},
        {"mismatched closer", "{\"Host\":[\"a\"}}"},
        {"leading zero", "{\"Host\":\"a\",\"n\":01}"},
        {"double zero", "{\"n\":00}"},
        {"leading plus", "{\"n\":+1}"},
        {"bare minus", "{\"n\":-}"},
        {"dot without digits", "{\"n\":1.}"},
        {"leading dot", "{\"n\":.5}"},
        {"exponent without digits", "{\"n\":1e+}"},
        {"exponent with two signs", "{\"n\":1e+-2}"},
        {"hex number", "{\"n\":0x1F}"},
        {"NaN", "{\"n\":NaN}"},
        {"Infinity", "{\"n\":-Infinity}"},
        {"capitalised literal", "{\"n\":True}"},
        {"truncated literal", "{\"n\":nul}"},
        {"form feed as whitespace", "\f{\"Host\":\"a\"}"},
        {"vertical tab as whitespace", "{\"Host\":\"a\"\v}"},
        {"no-break space as whitespace", "{\xC2\xA0\"Host\":\"a\"}"},
        {"invalid UTF-8 outside strings", "{\"Host\":\"a\"\xFF}"},
        {"valid members before a late error", "{\"UserName\":\"u\",\"Host\":\"a\" x"},
    };
    for (const auto& c : cases) {
        // A new Recorder for each row, so that the message shows what this text alone told.
        Recorder heard;
        EXPECT_FALSE(tool::ReadJson(c.text, heard)) << c.name << ": " << heard.told;
    }
}

struct FaultCase {
    const char* name;
    std::string text;
    std::string fault;  // after "not valid JSON at "
};

// The first fault's line and column (in characters), what was expected there and what
// stands there. Inside a string its bytes are never shown: it may be the password.
TEST(JsonReader, TheErrorSaysWhereAndWhatStandsThere) {
    // Lines and columns count from 1, and a column is a character, not a byte: in the full-width
    // comma row the two characters of the value take columns 10 and 11, so the comma stands at 13,
    // where bytes would give 17. A tab is one column too. A trailing comma is reported at the
    // closer after it: in {"Host":[1 , tab ]} the comma is at 12 and the fault at 15. A bad escape
    // is placed at its backslash, an unterminated string just past the last character. CR LF ends
    // one line, not two.
    const FaultCase cases[] = {
        {"empty", "", "line 1, column 1: expected a value, found the end of the file"},
        {"trailing comma, named", "{\n  \"Host\": \"a\",\n}\n",
         "line 3, column 1: expected a member name in double quotes, found \"}\": a trailing "
         "comma stands before it, which JSON does not allow"},
        {"trailing comma in an array, named", "{\"Host\":[1 , \t]}",
         "line 1, column 15: expected a value, found \"]\": a trailing comma stands before it, "
         "which JSON does not allow"},
        {"a comment, named", "{\"Host\": \"a\", // the server\n}",
         "line 1, column 15: expected a member name in double quotes, found \"/\": JSON has no "
         "comments"},
        {"a block comment, named", "/* settings */ {}",
         "line 1, column 1: expected a value, found \"/\": JSON has no comments"},
        {"a lone slash is no comment", "{\"Host\": /}",
         "line 1, column 10: expected a value, found \"/\""},
        {"a closer after a colon is no trailing comma", "{\"Host\":}",
         "line 1, column 9: expected a value, found \"}\""},
        {"missing comma", "{\"Host\":\"a\"\n \"DbName\":\"b\"}",
         "line 2, column 2: expected \",\" or \"}\", found a string"},
        {"missing colon", "{\"Host\" \"a\"}",
         "line 1, column 9: expected \":\" after the member name, found a string"},
        {"single quotes", "{'Host':'a'}",
         "line 1, column 2: expected a member name in double quotes, found \"'\""},
        {"unquoted value, not echoed", "{\"Password\": hunter2}",
         "line 1, column 14: expected a value, found a word without quotes"},
        {"byte-order mark", "\xEF\xBB\xBF{}",
         "line 1, column 1: expected a value, found a byte-order mark"},
        {"full-width comma, columns in characters", "{\"Host\":\"数据\"，\"DbName\":\"b\"}",
         "line 1, column 13: expected \",\" or \"}\", found \"，\" (U+FF0C)"},
        {"invalid UTF-8 outside strings", "{}\xFF",
         "line 1, column 3: expected nothing after the top-level value, found the byte 0xFF, "
         "which is not UTF-8"},
        {"form feed", "\f{}",
         "line 1, column 1: expected a value, found the control character 0x0C"},
        {"raw control character in a string, not echoed", "{\"Password\":\"se\x01t\"}",
         "line 1, column 16: a control character inside a string, where it must be written as "
         "an escape"},
        {"bad escape, not echoed", "{\"Password\":\"se\\qt\"}",
         "line 1, column 16: a backslash that begins no JSON escape"},
        {"short unicode escape", "{\"Host\":\"\\u41\"}",
         "line 1, column 10: a \\u escape without four hexadecimal digits"},
        {"unterminated string", "{\"Host\":\"abc",
         "line 1, column 13: expected the closing quote of a string, found the end of the file"},
        {"unterminated string after a whole unicode escape", "{\"Host\":\"\\u0041",
         "line 1, column 16: expected the closing quote of a string, found the end of the file"},
        {"mismatched closer", "{\"Host\":[\"a\"}}",
         "line 1, column 13: expected \",\" or \"]\", found \"}\""},
        {"dot without digits", "{\"n\":1.}", "line 1, column 8: expected a digit, found \"}\""},
        {"leading zero", "{\"n\":01}", "line 1, column 7: expected \",\" or \"}\", found a number"},
        {"CR LF lines", "{\r\n\"a\":1,\r\n}",
         "line 3, column 1: expected a member name in double "
         "quotes, found \"}\": a trailing comma stands before it, which JSON does not allow"},
    };
    for (const FaultCase& c : cases) {
        Recorder heard;
        const tool::Expected<void> read = tool::ReadJson(c.text, heard);
        // Fatal, unlike the check below, because that one reads the error, which only a failed
        // read has.
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().text, "not valid JSON at " + c.fault) << c.name;
    }
}

// A text nested `depth` levels deep, with one field member at the top.
std::string nested(std::size_t depth) {
    // The outer object is the first level, so the brackets add depth - 1: nested(3) gives
    // {"Host":"deep","x":[[]]}. The depth must be at least 1, since 0 would wrap round to a huge
    // length.
    return "{\"Host\":\"deep\",\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
           "}";
}

TEST(JsonReader, NestingDeeperThanTenThousandIsInvalid) {
    // The limit itself is still allowed. The inner arrays are not told one by one; the member x is
    // heard once, as an array.
    EXPECT_EQ(toldBy(nested(10000)), "Host=\"deep\" x:an array ");
    Recorder heard;
    const tool::Expected<void> tooDeep = tool::ReadJson(nested(10001), heard);
    ASSERT_FALSE(tooDeep);
    // The column is that of the bracket opening level 10001. The text before the brackets takes 19
    // columns, so level 2 opens at column 20, level n at column n + 18, and level 10001 at 10019.
    EXPECT_EQ(tooDeep.error().text,
              "not valid JSON at line 1, column 10019: arrays and objects nested more than "
              "10000 deep");

    // The same limit reached with objects alone: 10000 of them, each the Host of the one around
    // it, with the number 1 innermost.
    std::string objects;
    for (int i = 0; i < 10000; ++i) {
        objects += "{\"Host\":";
    }
    objects += "1" + std::string(10000, '}');
    // Only the outermost Host is told. The members of the same name further in do not belong to
    // the top level, and their values must not pass for its own.
    EXPECT_EQ(toldBy(objects), "Host:an object ");
    // One array around the 10000 objects makes 10001 levels, so arrays and objects share a single
    // count.
    EXPECT_EQ(toldBy("[" + objects + "]"), "invalid");
}

// Hostile sizes: these would exhaust the stack of a recursive reader or take minutes in a
// quadratic one. The time bound is loose on purpose; a linear pass takes milliseconds.
TEST(JsonReader, HostileSizesStayLinearAndBounded) {
    // The span measured runs to the end of the test and includes building the texts.
    const auto start = support::threadProcessorTime();
    // 4 << 20 is 4194304 spaces. They go into all four places around the name and value where
    // whitespace may stand, about 16 MiB in one text.
    const std::string spaces(4 << 20, ' ');
    EXPECT_EQ(toldBy(spaces + "{\"Host\":" + spaces + "\"a\"" + spaces + "}" + spaces),
              "Host=\"a\" ");
    EXPECT_EQ(toldBy(spaces), "invalid");
    // Far beyond the 10000 levels allowed.
    EXPECT_EQ(toldBy(std::string(4 << 20, '[')), "invalid");
    // This one breaks the grammar early as well: after the second of the repeated braces' opening,
    // a member name is due and another brace stands there.
    EXPECT_EQ(toldBy("{\"a\":" + std::string(4 << 20, '{')), "invalid");
    // The byte 0xFF occurs nowhere in UTF-8. Outside a string it makes the text invalid, but
    // inside one it is accepted and replaced, so this is 2097152 replacements in a row.
    const std::string big(2 << 20, '\xFF');
    Recorder heard;
    // The same bytes serve as a value and as a member name, so both ways through the reader meet
    // them.
    ASSERT_TRUE(tool::ReadJson("{\"Host\":\"" + big + "\",\"" + big + "\":1}", heard));
    // Fatal, because the next line takes the first string.
    ASSERT_EQ(heard.strings.size(), 1u);
    // Each bad byte becomes a U+FFFD of its own, with no merging of neighbours: 2097152 bytes in,
    // 6291456 out.
    EXPECT_EQ(heard.strings[0].size(), big.size() * kFffd.size());
    EXPECT_EQ(heard.names.size(), 2u);
    EXPECT_EQ(heard.names[1].size(), big.size() * kFffd.size());
    EXPECT_LT(support::threadProcessorTime() - start, std::chrono::seconds(20));
}

}  // namespace
