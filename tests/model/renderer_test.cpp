/*
 * Checks whole models as renderModel returns them: the exact bytes of ordinary tables, when the
 * time import appears, and the shape of the text when names and comments hold awkward bytes.
 * Rendered text is also passed to golang::sameGoTokens to see that it reads as Go source. The last
 * test goes down to single lines through fieldLine, with the same cases as go_literals_test.cpp,
 * so a change to the field format has to be made in both tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/go_tokens.hpp"
#include "model/renderer.hpp"
#include "support/rendered_model.hpp"
#include "tool/utf8.hpp"

namespace {

using namespace model;
using namespace support;

using namespace std::string_literals;

TEST(Renderer, WorkedExampleByteForByte) {
    const std::vector<Column> columns = {
        {"id", "bigint", "row number"},
        {"buyer_name", "varchar", "buyer"},
        {"paid_at", "datetime", ""},
    };
    // The datetime column is what brings kImport in. The text spelled out here is 248 bytes, so
    // the size of 277 checked below leaves 29 for kHeader and kImport together and notices a
    // change in their length even if the renderer changed alike.
    const std::string expected =
        kHeader + kImport +
        "type ShopOrder struct {\n"
        "\tId    int    `json:\"id\" xorm:\"id BIGINT pk autoincr\"`    //row number\n"
        "\tBuyerName    string    `json:\"buyer_name\" xorm:\"buyer_name VARCHAR\"`    //buyer\n"
        "\tPaidAt    time.Time    `json:\"paid_at\" xorm:\"paid_at DATETIME\"`    //\n"
        "}";
    const std::string text = renderModel("shop_order", columns);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 277u);
}

TEST(Renderer, TableWithoutColumns) {
    // With no column there is no import, and the brace closes on the line after the opening one:
    // 24 bytes after a header of 15 give 39.
    const std::string text = renderModel("audit_log", {});
    EXPECT_EQ(text, kHeader + "type AuditLog struct {\n}");
    EXPECT_EQ(text.size(), 39u);
}

TEST(Renderer, ImportsTimeOnceAndOnlyForTimeColumns) {
    const std::string many = renderModel(
        "t", {{"a", "date", ""}, {"b", "int", ""}, {"c", "datetime", ""}, {"d", "timestamp", ""}});
    EXPECT_EQ(many.find(kImport), kHeader.size());
    // The search starts one byte past the start of the import found above, so only a second one
    // could match.
    EXPECT_EQ(many.find("import", kHeader.size() + 1), std::string::npos);
    // Upper-case or suffixed names are not keys, so they bring no import.
    const std::string none = renderModel("t", {{"a", "DATETIME", ""}, {"b", "datetime(6)", ""}});
    EXPECT_EQ(none.find("import"), std::string::npos);
}

// Whatever the names and comments hold, the file keeps one line per field, only LF line
// ends and nothing that Go source cannot hold.
TEST(Renderer, HostileFileKeepsItsShape) {
    std::vector<Column> columns;
    // The NUL is built by count because the literal "\0" would convert to an empty string. The 13
    // entries, paired with each other and themselves, give 169 columns, with each entry both at
    // the start and at the end of a name and of a comment.
    const std::string nasty[] = {"\r",           "\n",   "`",    "\"", "\\", std::string(1, '\0'),
                                 "\xEF\xBB\xBF", "\xFF", "\xC3", " ",  "*/", "//",
                                 "\xE2\x80\xA8"};
    for (const auto& a : nasty) {
        for (const auto& b : nasty) {
            columns.push_back({a + "x" + b, "date", b + "c" + a});
        }
    }
    const std::string text = renderModel("t" + nasty[1] + nasty[2], columns);
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n';
    }
    // One line end per field, plus three: two from the header and the import together and one from
    // the struct's opening line. The closing brace has none, so 169 columns give 172; a line break
    // let through from a name or comment would raise the count.
    EXPECT_EQ(lines, columns.size() + 3);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
    // Text that sanitizing leaves unchanged has no bad byte left, such as the lone "\xC3" put in
    // above.
    EXPECT_EQ(tool::SanitizeUtf8(text), text);
    EXPECT_EQ(text.back(), '}');
}

// The models the command renders are Go source: each is itself.
TEST(Renderer, RenderedModelsAreGoSourceEqualToThemselves) {
    const std::vector<Column> hostile = {
        {"id", "bigint", "row \"number\" `x` /* y */"},
        {"a`b", "varchar", "line\nbreak\r\nand \xFF bad"},
        {"c\"d", "year", "\xEF\xBB\xBF"},
    };
    const std::string text = renderModel("shop_order", hostile);
    EXPECT_TRUE(golang::sameGoTokens(text, text)) << text;
    // A rendered model ends at its closing brace without a line end; one added after it must not
    // make the two differ.
    EXPECT_TRUE(golang::sameGoTokens(text, text + "\n"));
}

struct HostileCase {
    const char* what;
    Column column;
    std::string expected;
};

// Names and comments from the server that must not break the Go source around them.
TEST(Renderer, HostileColumnsStayOneValidField) {
    const std::string fffd = "\xEF\xBF\xBD";
    // The identifier and the tags are fitted separately. "1st" gets an X in front as a Go name but
    // stays "1st" in both tags, and an empty name gives X and the json key "_" while the xorm tag
    // keeps it empty before " INT".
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
    for (const auto& c : cases) {
        EXPECT_EQ(fieldLine(c.column), c.expected) << c.what;
    }
}

}  // namespace
