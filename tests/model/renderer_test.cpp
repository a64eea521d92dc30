#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/renderer.hpp"
#include "support/rendered_model.hpp"
#include "tool/utf8.hpp"

namespace {

using namespace model;
using namespace support;

TEST(Renderer, WorkedExampleByteForByte) {
    const std::vector<Column> columns = {
        {"id", "bigint", "row number"},
        {"buyer_name", "varchar", "buyer"},
        {"paid_at", "datetime", ""},
    };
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
    const std::string text = renderModel("audit_log", {});
    EXPECT_EQ(text, kHeader + "type AuditLog struct {\n}");
    EXPECT_EQ(text.size(), 39u);
}

TEST(Renderer, ImportsTimeOnceAndOnlyForTimeColumns) {
    const std::string many = renderModel(
        "t", {{"a", "date", ""}, {"b", "int", ""}, {"c", "datetime", ""}, {"d", "timestamp", ""}});
    EXPECT_EQ(many.find(kImport), kHeader.size());
    EXPECT_EQ(many.find("import", kHeader.size() + 1), std::string::npos);
    // Upper-case or suffixed names are not keys, so they bring no import.
    const std::string none = renderModel("t", {{"a", "DATETIME", ""}, {"b", "datetime(6)", ""}});
    EXPECT_EQ(none.find("import"), std::string::npos);
}

// Whatever the names and comments hold, the file keeps one line per field, only LF line
// ends and nothing that Go source cannot hold.
TEST(Renderer, HostileFileKeepsItsShape) {
    std::vector<Column> columns;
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
    EXPECT_EQ(lines, columns.size() + 3);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(tool::SanitizeUtf8(text), text);
    EXPECT_EQ(text.back(), '}');
}

}  // namespace
