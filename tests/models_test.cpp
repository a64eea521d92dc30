#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/create_project/models.hpp"
#include "internal/tool/Gfile.hpp"
#include "internal/tool/Utf8.hpp"
#include "support/checkout.hpp"

namespace {

using namespace std::string_literals;

const std::string kHeader = "package models\n";
const std::string kImport = "import \"time\"\n";

// The field line of one column in a file of its own: what lies between type line and "}".
std::string fieldLine(const col& column) {
    const std::string text = renderModel("t", {column});
    const std::size_t begin = text.find(" struct {\n") + 10;
    return text.substr(begin, text.size() - 1 - begin);
}

TEST(RenderModel, WorkedExampleByteForByte) {
    const std::vector<col> columns = {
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

TEST(RenderModel, TypeOutsideTheMapLeavesTheTypeEmpty) {
    const std::string line = fieldLine({"opened", "year", ""});
    EXPECT_EQ(line, "\tOpened        `json:\"opened\" xorm:\"opened YEAR\"`    //\n");
    EXPECT_EQ(line.size(), 56u);
    EXPECT_EQ(renderModel("t", {{"opened", "year", ""}}).find("import"), std::string::npos);
}

TEST(RenderModel, TableWithoutColumns) {
    const std::string text = renderModel("audit_log", {});
    EXPECT_EQ(text, kHeader + "type AuditLog struct {\n}");
    EXPECT_EQ(text.size(), 39u);
}

TEST(RenderModel, ImportsTimeOnceAndOnlyForTimeColumns) {
    const std::string many = renderModel(
        "t", {{"a", "date", ""}, {"b", "int", ""}, {"c", "datetime", ""}, {"d", "timestamp", ""}});
    EXPECT_EQ(many.find(kImport), kHeader.size());
    EXPECT_EQ(many.find("import", kHeader.size() + 1), std::string::npos);
    // Upper-case or suffixed names are not keys, so they bring no import.
    const std::string none = renderModel("t", {{"a", "DATETIME", ""}, {"b", "datetime(6)", ""}});
    EXPECT_EQ(none.find("import"), std::string::npos);
}

TEST(RenderModel, KeyColumnsByUnicodeUpperCase) {
    const std::string keyEnd = " pk autoincr\"`    //";
    for (const std::string name : {"id", "Id", "iD", "ID",
                                   "\xC4\xB1"
                                   "d"}) {
        EXPECT_NE(fieldLine({name, "int", ""}).find(keyEnd), std::string::npos) << name;
    }
    // "İ" is its own simple upper case: only a lower-case comparison would call "İD" a key.
    for (const std::string name : {"ids", "user_id", "i", "", "i d", "idd",
                                   "\xC4\xB0"
                                   "D"}) {
        const std::string line = fieldLine({name, "int", ""});
        EXPECT_EQ(line.find("pk autoincr"), std::string::npos) << name;
        EXPECT_NE(line.find("\"`    //"), std::string::npos) << name;
    }
    // Every key column of a table gets the key tag end.
    const std::string two = renderModel("t", {{"id", "int", ""}, {"ID", "int", ""}});
    EXPECT_NE(two.find(keyEnd), two.rfind(keyEnd));
}

TEST(RenderModel, JsonNameLowerCaseAndColumnTypeUpperCase) {
    EXPECT_EQ(
        fieldLine({"Caf\xC3\x89_X", "Varchar", "c"}),
        "\tCaf\xC3\x89X        `json:\"caf\xC3\xA9_x\" xorm:\"Caf\xC3\x89_X VARCHAR\"`    //c\n");
    // One code point for one: "İ" lowers to a plain "i" (no combining dot), "ß" stays "ß"
    // (no "SS"), and "ı" uppers to "I".
    EXPECT_EQ(fieldLine({"\xC4\xB0n_\xC3\x9F", "\xC3\x9F\xC4\xB1t", ""}),
              "\t\xC4\xB0n\xC3\x9F        `json:\"in_\xC3\x9F\" xorm:\"\xC4\xB0n_\xC3\x9F "
              "\xC3\x9FIT\"`    //\n");
}

struct HostileCase {
    const char* what;
    col column;
    std::string expected;
};

// Names and comments from the server that must not break the Go source around them.
TEST(RenderModel, HostileColumnsStayOneValidField) {
    const std::string fffd = "\xEF\xBF\xBD";
    const HostileCase cases[] = {
        {"line breaks in a comment",
         {"a", "int", "one\r\ntwo\nthree\r"},
         "\tA    int    `json:\"a\" xorm:\"a INT\"`    //one  two three \n"},
        {"backquote in the name",
         {"a`b", "varchar", "x"},
         "\tA_b    string    \"json:\\\"a`b\\\" xorm:\\\"a`b VARCHAR\\\"\"    //x\n"},
        {"quote and backslash in the name",
         {"say \"hi\"\\", "text", ""},
         "\tSay__hi__    string    `json:\"say \\\"hi\\\"\\\\\" xorm:\"say \\\"hi\\\"\\\\ TEXT\"`"
         "    //\n"},
        {"control characters in the name",
         {"a\tb\nc", "int", ""},
         "\tA_b_c    int    `json:\"a\\tb\\nc\" xorm:\"a\\tb\\nc INT\"`    //\n"},
        {"letter without case",
         {"\xE6\x96\xB0_\xE5\x90\x8D", "int", "\xE6\x96\xB0"},
         "\tX\xE6\x96\xB0\xE5\x90\x8D    int    `json:\"\xE6\x96\xB0_\xE5\x90\x8D\" "
         "xorm:\"\xE6\x96\xB0_\xE5\x90\x8D INT\"`    //\xE6\x96\xB0\n"},
        {"letter newer than the Go toolchain",
         {"a\xF0\x9D\xBC\x80", "int", ""},
         "\tA_    int    `json:\"a\xF0\x9D\xBC\x80\" xorm:\"a\xF0\x9D\xBC\x80 INT\"`    //\n"},
        {"leading digit",
         {"1st", "int", ""},
         "\tX1st    int    `json:\"1st\" xorm:\"1st INT\"`    //\n"},
        {"underscore alone", {"_", "int", ""}, "\tX    int    `json:\"_\" xorm:\"_ INT\"`    //\n"},
        {"empty name", {"", "int", ""}, "\tX    int    `json:\"\" xorm:\" INT\"`    //\n"},
        {"NUL, byte-order mark, bad byte in a comment",
         {"a", "int", "x\0y\xEF\xBB\xBFz\xFF"s},
         "\tA    int    `json:\"a\" xorm:\"a INT\"`    //x" + fffd + "y" + fffd + "z" + fffd +
             "\n"},
        // The tag keeps the exact bytes through escapes, the identifier cannot.
        {"NUL, byte-order mark, bad byte in the name",
         {"a\0b\xEF\xBB\xBF\xFF"s, "int", ""},
         "\tA_b__    int    `json:\"a\\x00b\\ufeff" + fffd +
             "\" xorm:\"a\\x00b\\ufeff\\xff INT\"`"
             "    //\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldLine(c.column), c.expected) << c.what;
    }
}

TEST(RenderModel, HostileNamesGiveUniqueExportedIdentifiers) {
    const std::string text = renderModel("order items", {{"user_id", "int", ""},
                                                         {"userId", "int", ""},
                                                         {"user id", "int", ""},
                                                         {"user-id", "int", ""}});
    EXPECT_NE(text.find("type Order_items struct {\n"), std::string::npos);
    EXPECT_NE(text.find("\n\tUserId    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUserId_2    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUser_id    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUser_id_2    int"), std::string::npos);
    EXPECT_NE(renderModel("\xE6\x96\xB0", {}).find("type X\xE6\x96\xB0 struct"), std::string::npos);
    EXPECT_NE(renderModel("", {}).find("type X struct {\n"), std::string::npos);
}

// The field names of a rendered struct, in order.
std::vector<std::string> fieldNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at)) {
        at += 2;
        names.push_back(text.substr(at, text.find(' ', at) - at));
    }
    return names;
}

// A repeat's "_N" must not take the name another column has or will have.
TEST(RenderModel, RepeatSuffixNeverMeetsAnotherFieldName) {
    const std::vector<std::vector<std::string>> cases = {
        {"id", "id", "id_2"},
        {"id", "id", "id 2"},
        {"id 2", "id", "id"},
        {"id", "id 2", "id", "id"},
    };
    for (const auto& names : cases) {
        std::vector<col> columns;
        for (const std::string& name : names) {
            columns.push_back({name, "int", ""});
        }
        const std::vector<std::string> fields = fieldNames(renderModel("t", columns));
        ASSERT_EQ(fields.size(), names.size()) << names.back();
        const std::set<std::string> distinct(fields.begin(), fields.end());
        EXPECT_EQ(distinct.size(), fields.size()) << testing::PrintToString(fields);
    }
}

// A server may send one column name any number of times: numbering the repeats must not
// search again from "_2" for every one of them, or the run stalls on such a catalogue.
TEST(RenderModel, ManyRepeatsOfOneNameRenderQuickly) {
    std::vector<col> columns = {{"x 3", "int", ""}};
    columns.resize(40001, {"x", "int", ""});
    const auto start = std::chrono::steady_clock::now();
    const std::string text = renderModel("t", columns);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // "X_3" is taken by the first column, so the repeats of "X" are X_2, X_4 ... X_40001.
    EXPECT_NE(text.find("\n\tX_3    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tX_2    int"), std::string::npos);
    EXPECT_EQ(text.find("\n\tX_3_2    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tX_40001    int"), std::string::npos);
    EXPECT_EQ(text.find("\n\tX_40002    int"), std::string::npos);
}

// Whatever the names and comments hold, the file keeps one line per field, only LF line
// ends and nothing that Go source cannot hold.
TEST(RenderModel, HostileFileKeepsItsShape) {
    std::vector<col> columns;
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

// generateModels in this process, with the checkout's command as argument zero so that
// the model directory lies in the checkout.
class GenerateModels : public ::testing::Test {
  protected:
    void SetUp() override { tool::SetProgramName(checkout_.binary()); }
    void TearDown() override { tool::SetProgramName(""); }
    std::string dir(const std::string& rel = "") const {
        return checkout_.commandDir() + "/" + rel;
    }
    std::vector<std::string> tree(const std::string& rel) const { return e2e::listTree(dir(rel)); }
    e2e::Checkout checkout_;
};

TEST_F(GenerateModels, MakesTheModelDirectoryEvenWithoutEntries) {
    generateModels("", "user_info", {});
    EXPECT_TRUE(std::filesystem::is_directory(dir("models")));
    EXPECT_TRUE(tree("models").empty());
}

TEST_F(GenerateModels, PairsEntriesWithNamesByPosition) {
    const std::string old = "package models\nstale text that must go away entirely";
    std::filesystem::create_directories(dir("models"));
    e2e::writeFile(dir("models/UserInfo.go"), old);
    // Empty and blank-led names, a name converting like an earlier one, a name without entry.
    generateModels(
        "", "audit_log,,user_info, x,userInfo,extra",
        {{}, {{"id", "int", ""}}, {{"a", "int", ""}}, {{"b", "int", ""}}, {{"c", "date", "last"}}});
    EXPECT_EQ(tree("models"),
              (std::vector<std::string>{" x.go", ".go", "AuditLog.go", "UserInfo.go"}));
    EXPECT_EQ(e2e::readFile(dir("models/AuditLog.go")), renderModel("audit_log", {}));
    EXPECT_EQ(e2e::readFile(dir("models/.go")), renderModel("", {{"id", "int", ""}}));
    EXPECT_EQ(e2e::readFile(dir("models/ x.go")), renderModel(" x", {{"b", "int", ""}}));
    // The later name of the two that convert to UserInfo wins, and the old text is gone.
    EXPECT_EQ(e2e::readFile(dir("models/UserInfo.go")),
              renderModel("userInfo", {{"c", "date", "last"}}));
}

TEST_F(GenerateModels, WritesIntoTheProjectWithoutCreatingAnything) {
    std::filesystem::create_directories(dir("shop/models"));
    generateModels("shop", "shop_order", {{{"id", "bigint", "row number"}}});
    EXPECT_EQ(tree("shop/models"), std::vector<std::string>{"ShopOrder.go"});
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

TEST_F(GenerateModels, MissingProjectModelDirectoryIsFatal) {
    const e2e::Result child = e2e::runInChild([] { generateModels("gone", "a,b", {{}, {}}); });
    EXPECT_EQ(child.status, 2);
    EXPECT_EQ(child.err.rfind("panic: ", 0), 0u) << child.err;
    EXPECT_FALSE(std::filesystem::exists(dir("gone")));
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

}  // namespace
