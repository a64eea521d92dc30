#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "create_project/models.hpp"
#include "support/checkout.hpp"
#include "support/processor_time.hpp"
#include "tool/utf8.hpp"
#include "tool/write_seams.hpp"

namespace {

using namespace create_project;

using namespace std::string_literals;

const std::string kHeader = "package models\n";
const std::string kImport = "import \"time\"\n";

// The field line of one column in a file of its own: what lies between type line and "}".
std::string fieldLine(const Column& column) {
    const std::string text = renderModel("t", {column});
    const std::size_t begin = text.find(" struct {\n") + 10;
    return text.substr(begin, text.size() - 1 - begin);
}

TEST(RenderModel, WorkedExampleByteForByte) {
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

// A type outside the map gives a string field (never an embedded one) and no import.
TEST(RenderModel, TypeOutsideTheMapGivesAStringField) {
    const std::string line = fieldLine({"opened", "year", ""});
    // YEAR is a type name to today's xorm only: to the older reader it would be the name.
    EXPECT_EQ(line, "\tOpened    string    `json:\"opened\" xorm:\"YEAR opened\"`    //\n");
    EXPECT_EQ(line.size(), 62u);
    EXPECT_EQ(renderModel("t", {{"opened", "year", ""}}).find("import"), std::string::npos);
    // A column named like its own table or like another model stays a plain field too.
    EXPECT_EQ(renderModel("year", {{"year", "year", ""}, {"user_info", "time", ""}}),
              kHeader +
                  "type Year struct {\n"
                  "\tYear    string    `json:\"year\" xorm:\"YEAR 'year'\"`    //\n"
                  "\tUserInfo    string    `json:\"user_info\" xorm:\"user_info TIME\"`    //\n"
                  "}");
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
    EXPECT_EQ(fieldLine({"Caf\xC3\x89_X", "Varchar", "c"}),
              "\tCaf\xC3\x89X    string    `json:\"caf\xC3\xA9_x\" xorm:\"Caf\xC3\x89_X VARCHAR\"` "
              "   //c\n");
    // One code point for one: "İ" lowers to a plain "i" (no combining dot), "ß" stays "ß"
    // (no "SS"), and "ı" uppers to "I".
    EXPECT_EQ(fieldLine({"\xC4\xB0n_\xC3\x9F", "\xC3\x9F\xC4\xB1t", ""}),
              "\t\xC4\xB0n\xC3\x9F    string    `json:\"in_\xC3\x9F\" xorm:\"\xC3\x9FIT "
              "\xC4\xB0n_\xC3\x9F\"`    //\n");
}

// The value of one tag key in a field line written as a raw literal.
std::string tagValue(const std::string& line, const std::string& key) {
    const std::size_t begin = line.find(key + ":\"") + key.size() + 2;
    return line.substr(begin, line.find('"', begin) - begin);
}

// xorm takes a keyword or type name in any letter case as such, splits at blanks, commas
// and parentheses, trims the tag's ends, and takes every other token as the name, the
// last one winning: the name is quoted, or put after a type xorm does not know.
TEST(RenderModel, XormTagNamesTheExactColumn) {
    struct Case {
        Column column;
        std::string xorm;
    };
    const Case cases[] = {
        {{"user_name", "varchar", ""}, "user_name VARCHAR"},
        {{"versions", "int", ""}, "versions INT"},
        {{"version", "int", ""}, "'version' INT"},
        {{"Created", "datetime", ""}, "'Created' DATETIME"},
        {{"default", "int", ""}, "'default' INT"},
        {{"uuid", "uuid", ""}, "'uuid' UUID"},
        {{"<-", "int", ""}, "'<-' INT"},
        // Simple upper case: "ſ" is "S" and "ı" is "I" to xorm too.
        {{"\xC5\xBF"
          "et",
          "int", ""},
         "'\xC5\xBF"
         "et' INT"},
        {{"\xC4\xB1"
          "ndex",
          "int", ""},
         "'\xC4\xB1"
         "ndex' INT"},
        {{"a b", "int", ""}, "'a b' INT"},
        {{"a,b", "int", ""}, "'a,b' INT"},
        {{"f(x)", "int", ""}, "'f(x)' INT"},
        {{"\xC2\xA0lead", "int", ""}, "'\xC2\xA0lead' INT"},
        {{"-", "", ""}, "'-' "},
        // Inside an open parenthesis a blank splits nothing: such a name goes last.
        {{"f(x", "int", ""}, "INT 'f(x'"},
        // A type xorm does not know would be read as the name: the name comes after it.
        {{"loc", "point", ""}, "POINT loc"},
        {{"version", "inet6", ""}, "INET6 'version'"},
        {{"id", "geometry", ""}, "GEOMETRY id pk autoincr"},
        {{"c", "bigint unsigned", ""}, "BIGINT UNSIGNED c"},
        // A type that would change how xorm reads the rest is left out.
        {{"c", "not null", ""}, "c"},
        {{"c", "enum('a')", ""}, "c"},
        // No quoting can carry a single quote: xorm is told to leave the field alone.
        {{"it's", "int", ""}, "-"},
        // The older reader takes a first token beginning with EXTENDS as an embedded struct.
        {{"extends_from", "varchar", ""}, "'extends_from' VARCHAR"},
        {{"ExtendsTo", "int", ""}, "'ExtendsTo' INT"},
        {{"eXtEnDs", "point", ""}, "POINT 'eXtEnDs'"},
        {{"extend_s", "int", ""}, "extend_s INT"},
        {{"extendo", "int", ""}, "extendo INT"},
        // It trims every token: white space at a name's end is quoted also before a type,
        // and after a type xorm does not know, where the whole tag's end is trimmed too.
        {{"loc\t", "int", ""}, "'loc\\t' INT"},
        {{"loc\t", "point", ""}, "POINT 'loc\\t'"},
        {{"loc\r", "point", ""}, "POINT 'loc\\r'"},
        {{"loc\xE3\x80\x80", "point", ""}, "POINT 'loc\xE3\x80\x80'"},
        // A type only today's reader knows would be the name to the older one.
        {{"opened", "year", ""}, "YEAR opened"},
        {{"flag", "boolean", ""}, "BOOLEAN flag"},
        // A type word the older reader, trimming it, takes as a keyword, as "-" or as an
        // embedded struct is left out.
        {{"c", "default\t", ""}, "c"},
        {{"c", "-", ""}, "c"},
        {{"c", "int -\t", ""}, "c"},
        {{"c", "extendsion", ""}, "c"},
        {{"c", "point\t", ""}, "POINT\\t c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tagValue(fieldLine(c.column), "xorm"), c.xorm) << c.column.name;
    }
}

// Every keyword and type name of xorm's tag readers, in any letter case, is quoted as a
// column name: unquoted, a reader would take it for what it says.
TEST(RenderModel, XormKeywordsAndTypeNamesAreQuotedAsNames) {
    const std::vector<std::string> words = {
        "<-",         "->",        "pk",         "null",
        "not",        "autoincr",  "default",    "created",
        "updated",    "deleted",   "version",    "utc",
        "local",      "notnull",   "index",      "unique",
        "cache",      "nocache",   "comment",    "extends",
        "bit",        "tinyint",   "smallint",   "mediumint",
        "int",        "integer",   "bigint",     "number",
        "int8",       "enum",      "set",        "char",
        "varchar",    "varchar2",  "nchar",      "nvarchar",
        "tinytext",   "text",      "ntext",      "clob",
        "mediumtext", "longtext",  "uuid",       "uniqueidentifier",
        "sysname",    "date",      "datetime",   "smalldatetime",
        "time",       "timestamp", "timestampz", "year",
        "decimal",    "numeric",   "money",      "smallmoney",
        "real",       "float",     "double",     "binary",
        "varbinary",  "tinyblob",  "blob",       "mediumblob",
        "longblob",   "bytea",     "bool",       "boolean",
        "serial",     "bigserial", "json",       "jsonb",
        "xml",        "array"};
    for (const std::string& word : words) {
        std::string upper = word;
        std::string mixed = word;
        for (std::size_t i = 0; i < word.size(); ++i) {
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
            mixed[i] = i % 2 == 0 ? upper[i] : word[i];
        }
        for (const std::string& name : {word, upper, mixed}) {
            EXPECT_EQ(tagValue(fieldLine({name, "int", ""}), "xorm"), "'" + name + "' INT");
        }
    }
}

// One key per column that encoding/json takes as it stands and vet finds no fault with.
TEST(RenderModel, JsonKeysOnePerColumn) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{"User_Name", "a b"}, {"user_name", "a b"}},
        {{"a, b"}, {"a_ b"}},
        {{"x,y", "x,z"}, {"x_y", "x_z"}},
        {{"q\"q", "back\\slash", "it's"}, {"q_q", "back_slash", "it_s"}},
        {{"-"}, {"-,"}},
        {{"\xCF\xB4", "\xCE\xB8"}, {"\xCE\xB8", "\xCE\xB8_2"}},      // ϴ beside θ
        {{"\xE1\xBA\x9E", "\xC3\x9F"}, {"\xC3\x9F", "\xC3\x9F_2"}},  // ẞ beside ß
        // A name encoding/json accepts keeps its key against one that was made to fit.
        {{"x,y", "x_y", "X_Y"}, {"x_y_2", "x_y", "x_y_3"}},
    };
    for (const Case& c : cases) {
        std::vector<Column> columns;
        for (const std::string& name : c.names) {
            columns.push_back({name, "int", ""});
        }
        std::vector<std::string> keys;
        const std::string text = renderModel("t", columns);
        for (std::size_t at = text.find("\n\t"); at != std::string::npos;
             at = text.find("\n\t", at + 1)) {
            keys.push_back(tagValue(text.substr(at + 1, text.find('\n', at + 1) - at), "json"));
        }
        EXPECT_EQ(keys, c.keys) << c.names[0];
    }
}

// encoding/json takes a key made of letters, digits, blanks and these signs as it stands:
// each sign keeps its place, inside a name and alone ("-" alone needs a comma after it).
TEST(RenderModel, JsonKeysKeepEveryAcceptedSign) {
    for (const char sign : std::string_view("!#$%&()*+-./:;<=>?@[]^_{|}~ ")) {
        for (const std::string& name : {"a"s + sign + "b", std::string(1, sign)}) {
            const std::string want = name == "-" ? "-," : name;
            EXPECT_EQ(tagValue(fieldLine({name, "int", ""}), "json"), want) << name;
        }
    }
}

struct HostileCase {
    const char* what;
    Column column;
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

// A digraph's capital ("Ǆ") begins an exported name; its title case ("ǅ") would not, and
// the name would need an "X" before it.
TEST(RenderModel, DigraphLetterBeginsTheTypeAndFieldNames) {
    const std::string text = renderModel(
        "\xC7\x86ungla_\xC7\x86"
        "b",
        {{"\xC7\x86ob", "int", ""}});
    EXPECT_NE(text.find("type \xC7\x84ungla\xC7\x84"
                        "b struct {\n\t\xC7\x84ob    int"),
              std::string::npos)
        << text;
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
        std::vector<Column> columns;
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
    std::vector<Column> columns = {{"x 3", "int", ""}};
    columns.resize(40001, {"x", "int", ""});
    const auto start = support::threadProcessorTime();
    const std::string text = renderModel("t", columns);
    EXPECT_LT(support::threadProcessorTime() - start, std::chrono::seconds(5));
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

// A catalogue of the tables in order, each with the one column "id int".
Catalogue oneColumnTables(const std::vector<std::string>& tables) {
    Catalogue catalogue;
    for (const std::string& table : tables) {
        catalogue.push_back({table, {{"id", "int", ""}}});
    }
    return catalogue;
}

// The texts of a run's failures, in their order.
std::vector<std::string> failureLines(const tool::Outcome& outcome) {
    std::vector<std::string> lines;
    for (const tool::Error& failure : outcome.failures) {
        lines.push_back(failure.text);
    }
    return lines;
}

// writeModels in this process, with the checkout's command directory as the executable's.
class WriteModels : public ::testing::Test {
  protected:
    std::string dir(const std::string& rel = "") const {
        return checkout_.commandDir() + "/" + rel;
    }
    std::vector<std::string> tree(const std::string& rel) const { return e2e::listTree(dir(rel)); }
    tool::Outcome write(const std::string& projectName, const Catalogue& catalogue) const {
        return writeModels(checkout_.commandDir(), projectName, catalogue, seams_);
    }
    e2e::Checkout checkout_;
    const tool::WriteSeams seams_ = tool::SystemWriteSeams(".create_project-");
};

TEST_F(WriteModels, MakesTheModelDirectoryEvenWithoutEntries) {
    const tool::Outcome outcome = write("", {});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(outcome.fatal);
    EXPECT_TRUE(std::filesystem::is_directory(dir("models")));
    EXPECT_TRUE(tree("models").empty());
}

TEST_F(WriteModels, NamesEachFileAfterItsTable) {
    const std::string old = "package models\nstale text that must go away entirely";
    std::filesystem::create_directories(dir("models"));
    e2e::writeFile(dir("models/UserInfo.go"), old);
    // Empty and blank-led names; a name given twice is written twice, the later text last.
    const tool::Outcome outcome = write("", {{"audit_log", {}},
                                             {"", {{"id", "int", ""}}},
                                             {"user_info", {{"a", "int", ""}}},
                                             {" x", {{"b", "int", ""}}},
                                             {"user_info", {{"c", "date", "last"}}}});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(tree("models"),
              (std::vector<std::string>{" x.go", "AuditLog.go", "UserInfo.go", "X.go"}));
    EXPECT_EQ(e2e::readFile(dir("models/AuditLog.go")), renderModel("audit_log", {}));
    EXPECT_EQ(e2e::readFile(dir("models/X.go")), renderModel("", {{"id", "int", ""}}));
    EXPECT_EQ(e2e::readFile(dir("models/ x.go")), renderModel(" x", {{"b", "int", ""}}));
    // The old text is gone.
    EXPECT_EQ(e2e::readFile(dir("models/UserInfo.go")),
              renderModel("user_info", {{"c", "date", "last"}}));
}

// Every file is one Go compiles into the package on every system: not left out for a
// leading "." or "_", not a test, not built for one system or architecture only. Every
// other name keeps its file name.
TEST_F(WriteModels, FileNamesGoCompilesIntoThePackage) {
    const struct {
        const char* table;
        const char* file;
    } cases[] = {
        {".hidden", "X.hidden.go"},
        {".", "X..go"},
        {"_", "X.go"},
        {"../main", "X.._main.go"},
        {"/lead", "X_lead.go"},
        {"a/test", "A-test.go"},
        {"a/linux", "A-linux.go"},
        {"a/windows/test", "A_windows-test.go"},
        {"a/linux/amd64", "A_linux-amd64.go"},
        {"a/b/arm64", "A_b-arm64.go"},
        {"a/linux.x", "A-linux.x.go"},
        {"a/windows/test.x", "A_windows-test.x.go"},
        {"a/b.c/test", "A_b.c-test.go"},
        {"a/linux_x", "A_linuxX.go"},
        {"a/Linux", "A_Linux.go"},
        {"a/linuxes", "A_linuxes.go"},
        {"a/b", "A_b.go"},
        {"shop_order", "ShopOrder.go"},
        {"a b c", "A b c.go"},
        {"x.y", "X.y.go"},
    };
    Catalogue catalogue;
    std::vector<std::string> files;
    for (const auto& c : cases) {
        catalogue.push_back({c.table, {{"id", "int", ""}}});
        files.emplace_back(c.file);
    }
    const tool::Outcome outcome = write("", catalogue);
    EXPECT_TRUE(outcome.failures.empty());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(tree("models"), files);
    for (const auto& c : cases) {
        EXPECT_EQ(e2e::readFile(dir("models/") + c.file), renderModel(c.table, {{"id", "int", ""}}))
            << c.table;
    }
}

// Distinct names of one run that would declare one type are refused together, with one
// line naming them, and nothing of theirs is written; the run's other tables are. A name
// given twice is one name.
TEST_F(WriteModels, NamesThatDeclareOneTypeAreRefused) {
    const struct {
        const char* title;
        std::vector<std::string> tables;
        std::vector<std::string> lines;
        std::vector<std::string> files;
    } cases[] = {
        {"one file",
         {"user_info", "ok", "UserInfo"},
         {"表“user_info”、“UserInfo”的模型同名，均未生成！\n"},
         {"Ok.go"}},
        {"two files, one type", {"a b", "a-b"}, {"表“a b”、“a-b”的模型同名，均未生成！\n"}, {}},
        {"three names, repeated",
         {"a b", "a-b", "a b", "a.b", "q/r", "q_r", "q-r"},
         {"表“a b”、“a-b”、“a.b”的模型同名，均未生成！\n",
          "表“q/r”、“q-r”的模型同名，均未生成！\n"},
         {"QR.go"}},
        {"a leading sign and X", {"_", "x"}, {"表“_”、“x”的模型同名，均未生成！\n"}, {}},
        // Go refuses a package with two file names equal but for letter case.
        {"file names equal but for case",
         {"user", "USER", "ok"},
         {"表“user”、“USER”的模型同名，均未生成！\n"},
         {"Ok.go"}},
        {"Kelvin sign", {"k", "\u212A"}, {"表“k”、“\u212A”的模型同名，均未生成！\n"}, {}},
        {"one set by type and by case",
         {"a b", "A-B", "a-b"},
         {"表“a b”、“A-B”、“a-b”的模型同名，均未生成！\n"},
         {}},
        {"the same name twice", {"t", "t"}, {}, {"T.go"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        const tool::Outcome outcome = write("", oneColumnTables(c.tables));
        EXPECT_EQ(failureLines(outcome), c.lines);
        EXPECT_FALSE(outcome.fatal);
        EXPECT_EQ(tree("models"), c.files);
    }
}

// A file an earlier run left that declares a table's type under another file name, by the
// names' rule: the table is refused with a line naming both, and the file stays. A file of
// the same name is replaced; files Go leaves out, or named by hand, do not count.
TEST_F(WriteModels, EarlierFileOfTheSameTypeUnderAnotherNameRefusesTheTable) {
    const std::vector<Column> columns{{"id", "int", ""}};
    const struct {
        const char* title;
        std::string earlier;
        std::string table;
        std::string line;  // empty: the model is written
        std::string file;
    } cases[] = {
        {"other spelling", "A b.go", "a-b", "表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
         "A-b.go"},
        {"earlier rule for a slash", "A_linux.go", "a/linux",
         "表“a/linux”的模型与已有的“A_linux.go”同名，未生成！\n", "A-linux.go"},
        {"earlier test file", "A_test.go", "a/test",
         "表“a/test”的模型与已有的“A_test.go”同名，未生成！\n", "A-test.go"},
        {"hand-written, equal but for case", "user.go", "user",
         "表“user”的模型与已有的“user.go”同名，未生成！\n", "User.go"},
        {"same file", "A b.go", "a b", "", "A b.go"},
        {"left out by Go", ".A b.go", "a-b", "", "A-b.go"},
        {"named by hand", "helpers.go", "xhelpers", "", "Xhelpers.go"},
        {"not Go", "A b.txt", "a-b", "", "A-b.go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        std::filesystem::create_directories(dir("models"));
        e2e::writeFile(dir("models/") + c.earlier, "left by hand");
        const tool::Outcome outcome = write("", {{c.table, columns}, {"other", columns}});
        ASSERT_EQ(outcome.failures.size(), c.line.empty() ? 0u : 1u);
        if (!c.line.empty()) {
            EXPECT_EQ(outcome.failures[0].text, c.line);
        }
        std::vector<std::string> files{c.earlier, "Other.go"};
        if (c.line.empty() && c.file != c.earlier) {
            files.push_back(c.file);
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(tree("models"), files);
        EXPECT_EQ(e2e::readFile(dir("models/") + c.earlier),
                  c.file == c.earlier ? renderModel(c.table, columns) : "left by hand");
    }
}

// Several earlier files that a model would clash with: its line names the first in name
// order of those equal but for letter case, else of those of its type; the lines come in
// the order of the tables, whatever order the directory lists its files in.
TEST_F(WriteModels, AmongSeveralEarlierFilesTheLineNamesTheFirst) {
    const struct {
        const char* title;
        std::vector<std::string> earlier;
        std::vector<std::string> tables;
        std::vector<std::string> lines;
    } cases[] = {
        {"by case before by type",
         {"a-B.go", "A b.go", "a-b.go", "A-B.go", "a-b.txt"},
         {"a-b"},
         {"表“a-b”的模型与已有的“A-B.go”同名，未生成！\n"}},
        {"the first of the type beside its own file",
         {"A.b.go", "A-b.go", "A_b.go", "A b.go"},
         {"a-b"},
         {"表“a-b”的模型与已有的“A b.go”同名，未生成！\n"}},
        // Each table beside two files of its type: however the directory orders them,
        // taking the first or the last met names the wrong one for some of the tables.
        {"the first of two for each table",
         {"A b.go", "A.b.go", "C d.go", "C.d.go", "E f.go", "E.f.go", "G h.go", "G.h.go", "I j.go",
          "I.j.go", "K l.go", "K.l.go"},
         {"a-b", "c-d", "e-f", "g-h", "i-j", "k-l"},
         {"表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
          "表“c-d”的模型与已有的“C d.go”同名，未生成！\n",
          "表“e-f”的模型与已有的“E f.go”同名，未生成！\n",
          "表“g-h”的模型与已有的“G h.go”同名，未生成！\n",
          "表“i-j”的模型与已有的“I j.go”同名，未生成！\n",
          "表“k-l”的模型与已有的“K l.go”同名，未生成！\n"}},
        {"in the order of the tables",
         {"A b.go", "Q r.go", "M n.go"},
         {"q-r", "ok", "a-b", "m-n"},
         {"表“q-r”的模型与已有的“Q r.go”同名，未生成！\n",
          "表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
          "表“m-n”的模型与已有的“M n.go”同名，未生成！\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        std::filesystem::create_directories(dir("models"));
        for (const std::string& file : c.earlier) {
            e2e::writeFile(dir("models/") + file, "left by hand");
        }
        EXPECT_EQ(failureLines(write("", oneColumnTables(c.tables))), c.lines);
        for (const std::string& file : c.earlier) {
            EXPECT_EQ(e2e::readFile(dir("models/") + file), "left by hand") << file;
        }
    }
}

TEST_F(WriteModels, WritesIntoTheProjectWithoutCreatingAnything) {
    std::filesystem::create_directories(dir("shop/models"));
    write("shop", {{"shop_order", {{"id", "bigint", "row number"}}}});
    EXPECT_EQ(tree("shop/models"), std::vector<std::string>{"ShopOrder.go"});
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

// A file name the file system refuses (no table the server holds has one so long, but a file
// system may take far fewer bytes): the files before it are whole, none after it.
TEST_F(WriteModels, NameTooLongEndsTheStepAfterTheEarlierFiles) {
    const std::string longName(300, 'x');
    const tool::Outcome outcome = write(
        "",
        {{"a", {{"id", "int", ""}}}, {longName, {{"id", "int", ""}}}, {"b", {{"id", "int", ""}}}});
    ASSERT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.fatal->text,
              "open " + dir("models/X" + std::string(299, 'x') + ".go") + ": file name too long");
    EXPECT_EQ(tree("models"), std::vector<std::string>{"A.go"});
    EXPECT_EQ(e2e::readFile(dir("models/A.go")), renderModel("a", {{"id", "int", ""}}));
}

TEST_F(WriteModels, MissingProjectModelDirectoryEndsTheStep) {
    const tool::Outcome outcome = write("gone", {{"a", {}}, {"b", {}}});
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.fatal->text,
              "open " + dir("gone/models/A.go") + ": no such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir("gone")));
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

}  // namespace
