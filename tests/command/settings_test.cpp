/*
 * Feeds JSON texts to decodeSettings and compares the fields they set with whole Settings values,
 * and the report of members that set nothing with its expected names, count and sentence. The
 * first test reads the full DecodedSettings, since it looks at that report as well as the fields.
 * The second needs the fields alone and goes through settingsOf, which turns a refused text into
 * nullopt, so a refusal cannot pass for a text that was accepted but set nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "create_project/settings.hpp"
#include "support/command_printers.hpp"

namespace {

using namespace create_project;

using namespace std::string_literals;

// U+FFFD in UTF-8, which the decoder puts in place of each lone surrogate escape and each byte
// that forms no valid UTF-8.
const std::string kFffd = "\xEF\xBF\xBD";

// The other fields keep their defaults, so comparing with this value also shows that no field but
// Host was set.
Settings withHost(std::string host) {
    Settings s;
    s.Host = std::move(host);
    return s;
}

// The settings a text gives, or none when it is refused.
std::optional<Settings> settingsOf(std::string_view text) {
    // The decoder's error is dropped here; a caller learns only that the text was refused.
    const tool::Expected<DecodedSettings> decoded = decodeSettings(text);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded->settings;
}

// Members that name a setting but hold no string set nothing, and say so; so does a text
// whose top-level value is no object.
TEST(Settings, WhatSetNothingIsNamed) {
    // Port holds a number too but names no setting, and the Host inside DbName's object is not at
    // the top level, so neither is reported: six entries, not eight. The last Host is a string and
    // still takes effect after two that were not.
    const tool::Expected<DecodedSettings> kinds = decodeSettings(
        "{\"UserName\":1,\"password\":true,\"Host\":null,\"DbName\":{\"Host\":1},"
        "\"Charset\":[\"utf8\"],\"Port\":5,\"HOST\":false,\"Host\":\"h\"}");
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->settings, withHost("h"));
    // Entries come in the order of the text, with each name spelled as it stands there, so Host
    // and HOST are two entries for one field.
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
    // Each round adds 9 bytes, some 900,000 in all; the trailing comma is completed by the string
    // member appended in the call below.
    for (int i = 0; i < 100000; ++i) {
        many += "\"Host\":1,";
    }
    const tool::Expected<DecodedSettings> counted = decodeSettings(many + "\"Host\":\"h\"}");
    ASSERT_TRUE(counted);
    // The list stops growing at its limit while the count goes on, so a long text cannot make the
    // report long.
    EXPECT_EQ(counted->notStrings.size(), kNotStringsKept);
    EXPECT_EQ(counted->notStringCount, 100000u);
    EXPECT_LT(counted->problem().size(), 1000u);
    // 100000 less 99992 leaves 8 members told by name before this tail.
    EXPECT_NE(counted->problem().find("; and 99992 more members that name a setting but hold no "
                                      "string"),
              std::string::npos)
        << counted->problem();

    // A number under a name that is no setting is not a problem, so the report stays empty.
    const tool::Expected<DecodedSettings> fine = decodeSettings("{\"Host\":\"h\",\"x\":1}");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->problem(), "");

    for (const auto& [text, kind] : {std::pair{"[{\"Host\":\"a\"}]", "an array"},
                                     {"\"Host\"", "a string"},
                                     {"-0.5", "a number"},
                                     {" null", "null"}}) {
        // Valid JSON of another kind is accepted rather than refused: it leaves every field at its
        // default and only the report tells of it.
        const tool::Expected<DecodedSettings> top = decodeSettings(text);
        ASSERT_TRUE(top) << text;
        EXPECT_EQ(top->settings, Settings{}) << text;
        EXPECT_EQ(top->notAnObject, kind) << text;
        EXPECT_EQ(top->problem(),
                  "the text is " + std::string(kind) + ", not an object, so it sets nothing");
    }
}

// One accepted text and the complete Settings it must give, fields that stay empty included.
struct ValidCase {
    const char* name;
    std::string text;
    Settings expected;
};

// Names match whatever their case, a later string replaces an earlier one, and a value of another
// kind leaves the field as it was: "a" then 3307 keeps "a".
TEST(Settings, MembersOfTheTopLevelObjectSetFields) {
    // Values stand in the order UserName, Password, Host, DbName, Charset, as in the braced
    // expectations below.
    const Settings all{"app", "secret", "db:3307", "shop", "utf8mb4,utf8"};
    // Some literals are split after a hex escape because C++ takes every hex digit that follows
    // into it: the e of "ername" would join \xBF. Replacement goes byte by byte, so the three
    // bytes ED A0 80 give three U+FFFD. Of two high surrogates before a low one, the first is
    // replaced and the second pairs: D800 DC00 is U+10000, F0 90 80 80 in UTF-8.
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
        // An empty optional equals no Settings, so a refused text fails even where the expected
        // value is all defaults.
        EXPECT_EQ(settingsOf(c.text), c.expected) << c.name;
    }
}

}  // namespace
