#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "create_project/settings.hpp"
#include "support/command_printers.hpp"
#include "support/processor_time.hpp"

namespace {

using namespace create_project;

using namespace std::string_literals;

const std::string kFffd = "\xEF\xBF\xBD";

Settings withHost(std::string host) {
    Settings s;
    s.Host = std::move(host);
    return s;
}

// The settings a text gives, or none when it is refused.
std::optional<Settings> settingsOf(std::string_view text) {
    const tool::Expected<DecodedSettings> decoded = decodeSettings(text);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded->settings;
}

struct InvalidCase {
    const char* name;
    std::string text;
};

TEST(Settings, InvalidTextIsRefused) {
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
        const tool::Expected<DecodedSettings> decoded = decodeSettings(c.text);
        EXPECT_FALSE(decoded) << c.name << ": " << testing::PrintToString(*decoded);
    }
}

struct FaultCase {
    const char* name;
    std::string text;
    std::string fault;  // after "not valid JSON at "
};

// The first fault's line and column (in characters), what was expected there and what
// stands there. Inside a string its bytes are never shown: it may be the password.
TEST(Settings, TheErrorSaysWhereAndWhatStandsThere) {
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
        const tool::Expected<DecodedSettings> decoded = decodeSettings(c.text);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().text, "not valid JSON at " + c.fault) << c.name;
    }
}

// Members that name a setting but hold no string set nothing, and say so; so does a text
// whose top-level value is no object.
TEST(Settings, WhatSetNothingIsNamed) {
    const tool::Expected<DecodedSettings> kinds = decodeSettings(
        "{\"UserName\":1,\"password\":true,\"Host\":null,\"DbName\":{\"Host\":1},"
        "\"Charset\":[\"utf8\"],\"Port\":5,\"HOST\":false,\"Host\":\"h\"}");
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->settings, withHost("h"));
    EXPECT_EQ(kinds->notStrings, (std::vector<NotAString>{{"UserName", "a number"},
                                                          {"password", "true"},
                                                          {"Host", "null"},
                                                          {"DbName", "an object"},
                                                          {"Charset", "an array"},
                                                          {"HOST", "false"}}));
    EXPECT_EQ(kinds->notStringCount, 6u);
    EXPECT_EQ(kinds->notAnObject, "");

    const tool::Expected<DecodedSettings> one = decodeSettings("{\"Host\":3307}");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->problem(), "the member \"Host\" is a number, not a string, so it sets nothing");

    // A hostile text of many such members is told by its first few and a count.
    std::string many = "{";
    for (int i = 0; i < 100000; ++i) {
        many += "\"Host\":1,";
    }
    const tool::Expected<DecodedSettings> counted = decodeSettings(many + "\"Host\":\"h\"}");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->notStrings.size(), kNotStringsKept);
    EXPECT_EQ(counted->notStringCount, 100000u);
    EXPECT_LT(counted->problem().size(), 1000u);
    EXPECT_NE(counted->problem().find("; and 99992 more members that name a setting but hold no "
                                      "string"),
              std::string::npos)
        << counted->problem();

    const tool::Expected<DecodedSettings> fine = decodeSettings("{\"Host\":\"h\",\"x\":1}");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->problem(), "");

    for (const auto& [text, kind] : {std::pair{"[{\"Host\":\"a\"}]", "an array"},
                                     {"\"Host\"", "a string"},
                                     {"-0.5", "a number"},
                                     {" null", "null"}}) {
        const tool::Expected<DecodedSettings> top = decodeSettings(text);
        ASSERT_TRUE(top) << text;
        EXPECT_EQ(top->settings, Settings{}) << text;
        EXPECT_EQ(top->notAnObject, kind) << text;
        EXPECT_EQ(top->problem(),
                  "the text is " + std::string(kind) + ", not an object, so it sets nothing");
    }
}

struct ValidCase {
    const char* name;
    std::string text;
    Settings expected;
};

TEST(Settings, MembersOfTheTopLevelObjectSetFields) {
    const Settings all{"app", "secret", "db:3307", "shop", "utf8mb4,utf8"};
    const ValidCase cases[] = {
        {"all five",
         "{\"UserName\":\"app\",\"Password\":\"secret\",\"Host\":\"db:3307\",\"DbName\":\"shop\","
         "\"Charset\":\"utf8mb4,utf8\"}",
         all},
        {"lower-case names",
         "{\"username\":\"app\",\"password\":\"secret\",\"host\":\"db:3307\",\"dbname\":\"shop\","
         "\"charset\":\"utf8mb4,utf8\"}",
         all},
        {"capitals and whitespace everywhere",
         " \r\n\t{ \"USERNAME\" : \"app\" ,\n\"PASSWORD\":\"secret\", \"HOST\":\"db:3307\","
         "\"DBNAME\"\t:\t\"shop\",\"CHARSET\":\"utf8mb4,utf8\" }\n",
         all},
        {"long s folds to s",
         "{\"u\xC5\xBF"
         "ername\":\"x\"}",
         {"x", "", "", "", ""}},
        {"escaped name", "{\"\\u0048o\\u0073t\":\"x\"}", withHost("x")},
        {"full-width letters select nothing", "{\"\xEF\xBC\xA8ost\":\"x\"}", Settings{}},
        {"invalid UTF-8 in a name selects nothing", "{\"Hos\xFF\":\"x\"}", Settings{}},
        {"unknown names skipped", "{\"Port\":\"1\",\"\":\"2\",\"Host \":\"3\"}", Settings{}},
        {"empty object", "{}", Settings{}},
        {"Host twice, later string wins", "{\"Host\":\"a\",\"host\":\"b\"}", withHost("b")},
        {"Host twice, later number leaves the string", "{\"Host\":\"a\",\"Host\":3307}",
         withHost("a")},
        {"values of other kinds leave fields",
         "{\"UserName\":1,\"Password\":true,\"Host\":null,\"DbName\":{\"a\":\"b\"},"
         "\"Charset\":[\"utf8\"]}",
         Settings{}},
        {"members after a non-string still apply",
         "{\"Host\":false,\"DbName\":\"shop\"}",
         {"", "", "", "shop", ""}},
        {"empty string sets empty", "{\"Host\":\"\"}", withHost("")},
        {"nested members never looked at",
         "{\"x\":{\"Host\":\"n\"},\"y\":[{\"Host\":\"m\"}],\"z\":[\"Host\",\"k\"]}", Settings{}},
        {"nested object named like a field", "{\"Host\":{\"Host\":\"n\"}}", Settings{}},
        {"top-level array", "[{\"Host\":\"a\"}]", Settings{}},
        {"top-level string", "\"Host\"", Settings{}},
        {"top-level number", "-0.5e+10", Settings{}},
        {"top-level literal", "null", Settings{}},
        {"numbers of every form", "{\"a\":[0,-0,10,-12.5,1e9,1E-9,2.5e+3,0.0],\"Host\":\"x\"}",
         withHost("x")},
        {"numbers no double holds, read as syntax only",
         "{\"a\":[1e400,-1E-400,123456789012345678901234567890.5],\"Host\":\"x\"}", withHost("x")},
        {"escapes decoded", "{\"Host\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u00C9\"}",
         withHost("\"\\/\b\f\n\r\t\xC3\xA9\xC3\x89")},
        {"escaped NUL", "{\"Host\":\"a\\u0000b\"}", withHost(std::string("a\0b", 3))},
        {"raw 0x20 kept", "{\"Host\":\"a b\"}", withHost("a b")},
        {"raw UTF-8 and DEL kept", "{\"Host\":\"\xE6\x95\xB0\xE6\x8D\xAE\x7F\xF0\x9F\x98\x80\"}",
         withHost("\xE6\x95\xB0\xE6\x8D\xAE\x7F\xF0\x9F\x98\x80")},
        {"surrogate pair combines", "{\"Host\":\"\\uD83D\\uDE00\"}", withHost("\xF0\x9F\x98\x80")},
        {"lone high surrogate", "{\"Host\":\"\\uD800\"}", withHost(kFffd)},
        {"lone low surrogate", "{\"Host\":\"a\\uDC00b\"}", withHost("a" + kFffd + "b")},
        {"high surrogate before a letter", "{\"Host\":\"\\uD800x\"}", withHost(kFffd + "x")},
        {"high surrogate before another escape", "{\"Host\":\"\\uD800\\n\"}",
         withHost(kFffd + "\n")},
        {"two highs, then a low", "{\"Host\":\"\\uD800\\uD800\\uDC00\"}",
         withHost(kFffd + "\xF0\x90\x80\x80")},
        {"low before high", "{\"Host\":\"\\uDC00\\uD800\"}", withHost(kFffd + kFffd)},
        {"invalid byte",
         "{\"Host\":\"a\xFF"
         "b\"}",
         withHost("a" + kFffd + "b")},
        {"truncated sequence before the quote", "{\"Host\":\"a\xE6\x95\"}",
         withHost("a" + kFffd + kFffd)},
        {"overlong sequence", "{\"Host\":\"\xC0\xAF\"}", withHost(kFffd + kFffd)},
        {"encoded surrogate", "{\"Host\":\"\xED\xA0\x80\"}", withHost(kFffd + kFffd + kFffd)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsOf(c.text), c.expected) << c.name;
    }
}

// A text nested `depth` levels deep, with one field member at the top.
std::string nested(std::size_t depth) {
    return "{\"Host\":\"deep\",\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
           "}";
}

TEST(Settings, NestingDeeperThanTenThousandIsInvalid) {
    EXPECT_EQ(settingsOf(nested(10000)), withHost("deep"));
    const tool::Expected<DecodedSettings> tooDeep = decodeSettings(nested(10001));
    ASSERT_FALSE(tooDeep);
    EXPECT_EQ(tooDeep.error().text,
              "not valid JSON at line 1, column 10019: arrays and objects nested more than "
              "10000 deep");

    std::string objects;
    for (int i = 0; i < 10000; ++i) {
        objects += "{\"Host\":";
    }
    objects += "1" + std::string(10000, '}');
    EXPECT_TRUE(decodeSettings(objects));
    EXPECT_FALSE(decodeSettings("[" + objects + "]"));
}

// Hostile sizes: these would exhaust the stack of a recursive reader or take minutes in a
// quadratic one. The time bound is loose on purpose; a linear pass takes milliseconds.
TEST(Settings, HostileSizesStayLinearAndBounded) {
    const auto start = support::threadProcessorTime();
    const std::string spaces(4 << 20, ' ');
    EXPECT_EQ(settingsOf(spaces + "{\"Host\":" + spaces + "\"a\"" + spaces + "}" + spaces),
              withHost("a"));
    EXPECT_FALSE(decodeSettings(spaces));
    EXPECT_FALSE(decodeSettings(std::string(4 << 20, '[')));
    EXPECT_FALSE(decodeSettings("{\"a\":" + std::string(4 << 20, '{')));
    const std::string big(2 << 20, '\xFF');
    const std::optional<Settings> bigHost =
        settingsOf("{\"Host\":\"" + big + "\",\"" + big + "\":1}");
    ASSERT_TRUE(bigHost);
    EXPECT_EQ(bigHost->Host.size(), big.size() * kFffd.size());
    EXPECT_LT(support::threadProcessorTime() - start, std::chrono::seconds(20));
}

}  // namespace
