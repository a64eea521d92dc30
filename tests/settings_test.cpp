/*
 * Checks decodeSettings against tables of literal texts, and then against generated texts of
 * extreme depth and size. Each decode writes into a Config that was filled with marker values
 * beforehand, so a test sees both which fields were set and which were left alone. The boolean
 * result answers a separate question, whether the text as a whole was accepted: a refused text
 * must leave the Config untouched, while an accepted one may still set nothing. Small helpers
 * build the expected Config, compare it field by field and print it when a check fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "console/create_project/settings.hpp"

namespace {

using namespace create_project;

using namespace std::string_literals;

// U+FFFD, the replacement character, as its three UTF-8 bytes. The expected values below hold one
// for every undecodable byte and one for every unpaired surrogate escape.
const std::string kFffd = "\xEF\xBF\xBD";

// Every field starts with a value no text below produces, so "left as it was" is visible.
Config sentinels() {
    // The strings go in by position: UserName, Password, Host, DbName, Charset. The expected
    // values in the valid cases rely on the same order, and since all are strings, a swap of two
    // would still compile.
    return Config{"u0", "p0", "h0", "d0", "c0"};
}

// Lists the fields by hand, so a field added to Config goes unchecked until it is added here, in
// describe and in sentinels.
bool same(const Config& a, const Config& b) {
    return a.UserName == b.UserName && a.Password == b.Password && a.Host == b.Host &&
           a.DbName == b.DbName && a.Charset == b.Charset;
}

std::string describe(const Config& c) {
    return "{" + c.UserName + "|" + c.Password + "|" + c.Host + "|" + c.DbName + "|" + c.Charset +
           "}";
}

// Expected result when Host alone changes; the other four fields must still hold their markers.
Config withHost(std::string host) {
    Config c = sentinels();
    c.Host = std::move(host);
    return c;
}

// The text is a std::string, not a char pointer, so that it can carry a NUL byte in the middle or
// at the end.
struct InvalidCase {
    const char* name;
    std::string text;
};

TEST(DecodeSettings, InvalidTextSetsNothing) {
    // The s suffix keeps the full length of literals with a NUL. Without it "NUL after value"
    // would shrink to a valid object and be accepted. The 0x1F literal is split in two because b
    // is a hex digit and would otherwise be read as part of the escape.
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
        // Fresh markers for each case, so a value leaked by one text cannot show up in the next.
        // The last case needs this check most: UserName and Host are both complete before the
        // stray x, yet neither may reach the Config.
        Config cfg = sentinels();
        EXPECT_FALSE(decodeSettings(c.text, cfg)) << c.name;
        EXPECT_TRUE(same(cfg, sentinels())) << c.name << ": " << describe(cfg);
    }
}

// The expected value is a whole Config, so a case also fails when a field it doesn't mention
// changes.
struct ValidCase {
    const char* name;
    std::string text;
    Config expected;
};

TEST(DecodeSettings, MembersOfTheTopLevelObjectSetFields) {
    const Config all{"app", "secret", "db:3307", "shop", "utf8mb4,utf8"};
    // Surrogate escapes, worked through: D83D with DE00 gives U+1F600, four bytes in UTF-8. In
    // D800 D800 DC00 the first high half has no partner and becomes U+FFFD, while the second pairs
    // with DC00 to give U+10000. Undecodable bytes are replaced one by one, so the cut-off E6 95
    // yields two replacements, not one.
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
         {"x", "p0", "h0", "d0", "c0"}},
        {"escaped name", "{\"\\u0048o\\u0073t\":\"x\"}", withHost("x")},
        {"full-width letters select nothing", "{\"\xEF\xBC\xA8ost\":\"x\"}", sentinels()},
        {"invalid UTF-8 in a name selects nothing", "{\"Hos\xFF\":\"x\"}", sentinels()},
        {"unknown names skipped", "{\"Port\":\"1\",\"\":\"2\",\"Host \":\"3\"}", sentinels()},
        {"empty object", "{}", sentinels()},
        {"Host twice, later string wins", "{\"Host\":\"a\",\"host\":\"b\"}", withHost("b")},
        {"Host twice, later number leaves the string", "{\"Host\":\"a\",\"Host\":3307}",
         withHost("a")},
        {"values of other kinds leave fields",
         "{\"UserName\":1,\"Password\":true,\"Host\":null,\"DbName\":{\"a\":\"b\"},"
         "\"Charset\":[\"utf8\"]}",
         sentinels()},
        {"members after a non-string still apply",
         "{\"Host\":false,\"DbName\":\"shop\"}",
         {"u0", "p0", "h0", "shop", "c0"}},
        {"empty string sets empty", "{\"Host\":\"\"}", withHost("")},
        {"nested members never looked at",
         "{\"x\":{\"Host\":\"n\"},\"y\":[{\"Host\":\"m\"}],\"z\":[\"Host\",\"k\"]}", sentinels()},
        {"nested object named like a field", "{\"Host\":{\"Host\":\"n\"}}", sentinels()},
        {"top-level array", "[{\"Host\":\"a\"}]", sentinels()},
        {"top-level string", "\"Host\"", sentinels()},
        {"top-level number", "-0.5e+10", sentinels()},
        {"top-level literal", "null", sentinels()},
        {"numbers of every form", "{\"a\":[0,-0,10,-12.5,1e9,1E-9,2.5e+3,0.0],\"Host\":\"x\"}",
         withHost("x")},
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
        Config cfg = sentinels();
        // True is expected even for a top-level array, number or null: these are valid texts that
        // have no members to apply.
        EXPECT_TRUE(decodeSettings(c.text, cfg)) << c.name;
        EXPECT_TRUE(same(cfg, c.expected))
            << c.name << ": got " << describe(cfg) << ", want " << describe(c.expected);
    }
}

// A text nested `depth` levels deep, with one field member at the top.
std::string nested(std::size_t depth) {
    // The outer object is level one and the arrays supply the rest, so nested(3) is
    // {"Host":"deep","x":[[]]}. The depth must be at least 1, because depth - 1 is unsigned and
    // would wrap around at zero.
    return "{\"Host\":\"deep\",\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
           "}";
}

TEST(DecodeSettings, NestingDeeperThanTenThousandIsInvalid) {
    Config cfg = sentinels();
    EXPECT_TRUE(decodeSettings(nested(10000), cfg));
    EXPECT_EQ(cfg.Host, "deep");

    // The accepted text above has set Host to "deep", so the markers must be restored before
    // checking that the refused one sets nothing.
    cfg = sentinels();
    EXPECT_FALSE(decodeSettings(nested(10001), cfg));
    EXPECT_TRUE(same(cfg, sentinels())) << describe(cfg);

    // The same limit reached through objects: 10000 of them around the number 1 pass, and one
    // array around those makes 10001 and fails, so both kinds of bracket count towards one depth.
    std::string objects;
    for (int i = 0; i < 10000; ++i) {
        objects += "{\"Host\":";
    }
    objects += "1" + std::string(10000, '}');
    EXPECT_TRUE(decodeSettings(objects, cfg));
    EXPECT_FALSE(decodeSettings("[" + objects + "]", cfg));
}

// Hostile sizes: these would exhaust the stack of a recursive reader or take minutes in a
// quadratic one. The time bound is loose on purpose; a linear pass takes milliseconds.
TEST(DecodeSettings, HostileSizesStayLinearAndBounded) {
    const auto start = std::chrono::steady_clock::now();
    // 4 << 20 is 4,194,304 spaces, placed in each of four gaps between tokens, which makes a text
    // of about 16 MiB.
    const std::string spaces(4 << 20, ' ');
    Config cfg = sentinels();
    EXPECT_TRUE(
        decodeSettings(spaces + "{\"Host\":" + spaces + "\"a\"" + spaces + "}" + spaces, cfg));
    EXPECT_EQ(cfg.Host, "a");
    EXPECT_FALSE(decodeSettings(spaces, cfg));
    EXPECT_FALSE(decodeSettings(std::string(4 << 20, '['), cfg));
    // Unlike the run of square brackets, this is also wrong by grammar, since a brace stands where
    // a member name has to be.
    EXPECT_FALSE(decodeSettings("{\"a\":" + std::string(4 << 20, '{'), cfg));
    // 2,097,152 invalid bytes, used both as a value and as a name, so replacement is exercised at
    // size on both paths.
    const std::string big(2 << 20, '\xFF');
    EXPECT_TRUE(decodeSettings("{\"Host\":\"" + big + "\",\"" + big + "\":1}", cfg));
    // Each bad byte grows to three, giving 6,291,456 bytes in Host.
    EXPECT_EQ(cfg.Host.size(), big.size() * kFffd.size());
    // One bound covers all the decodes above together with the building of their texts.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
