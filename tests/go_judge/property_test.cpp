// A property test against the real server: random tables made of hostile pieces (xorm's
// keywords and type names in every letter case, Go keywords, "extends" prefixes, blanks,
// commas, parentheses, quotes, backslashes, letters of every kind, letters newer than the
// Go toolchain, leading digits), of every data type the server offers and with hostile
// comments, are created on the server; the real command writes their models and the Go
// judge reads them back. Whatever the server accepted, every model must compile, vet, and
// carry each column to both generations of xorm and to encoding/json.
//
// Every run judges a fixed list of seeds. CP_PROPERTY_SECONDS=N goes on with random seeds
// for N seconds more; CP_PROPERTY_SEED=S judges seed S alone (a failure names its seed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "go_judge/judge_support.hpp"
#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/scratch_dir.hpp"
#include "support/settings_json.hpp"

namespace {

using Pieces = std::vector<std::string_view>;

// xorm's keywords and type names (both generations), to be written in random letter case.
const Pieces kXormWords = {
    "<-",        "->",         "pk",       "null",          "not",
    "autoincr",  "default",    "created",  "updated",       "deleted",
    "version",   "utc",        "local",    "notnull",       "index",
    "unique",    "cache",      "nocache",  "comment",       "extends",
    "json",      "bit",        "tinyint",  "smallint",      "mediumint",
    "int",       "integer",    "bigint",   "number",        "int8",
    "enum",      "set",        "char",     "varchar",       "varchar2",
    "nchar",     "nvarchar",   "tinytext", "text",          "ntext",
    "clob",      "mediumtext", "longtext", "uuid",          "uniqueidentifier",
    "sysname",   "date",       "datetime", "smalldatetime", "time",
    "timestamp", "timestampz", "year",     "decimal",       "numeric",
    "money",     "smallmoney", "real",     "float",         "double",
    "binary",    "varbinary",  "tinyblob", "blob",          "mediumblob",
    "longblob",  "bytea",      "bool",     "boolean",       "serial",
    "bigserial", "jsonb",      "xml",      "array"};

const Pieces kGoWords = {"break",  "case",   "chan",        "const",     "continue", "default",
                         "defer",  "else",   "fallthrough", "for",       "func",     "go",
                         "goto",   "if",     "import",      "interface", "map",      "package",
                         "range",  "return", "select",      "struct",    "switch",   "type",
                         "var",    "string", "error",       "nil",       "true",     "iota",
                         "models", "time",   "json",        "xorm"};

const Pieces kExtends = {"extends",        "Extends",  "EXTENDS",    "eXtEnDs",
                         "extend\xC5\xBF", "extends_", "Extends To", "extendsFrom"};

const Pieces kSigns = {" ",  ",",  "(",  ")",  "'",   "\"",  "`",   "\\",   "-",  "_",  "__", ".",
                       "/*", "*/", "//", "\t", "f(x", "(x)", "a,b", "it's", "<-", "->", ":",  ";",
                       "~",  "#",  "$",  "{",  "}",   "[",   "]",   "@",    "%",  "\\n"};

// Letters of every kind, marks, digits and white space beyond ASCII, the letters whose
// cases do not map one to one, and (last) letters of Unicode 14, which Go 1.19 does not
// know. The server holds only the Basic Multilingual Plane in names.
const Pieces kLetters = {
    "\xC3\x89",     "\xC3\xA9",     "\xCE\xA9",     "\xCF\x89",      // É é Ω ω
    "\xD0\x94",     "\xD0\xB4",     "\xC7\x84",     "\xC7\x85",      // Д д Ǆ ǅ
    "\xC7\x86",     "\xC3\x9F",     "\xE1\xBA\x9E", "\xC4\xB1",      // ǆ ß ẞ ı
    "\xC4\xB0",     "\xC5\xBF",     "\xCF\x82",     "\xCF\xB4",      // İ ſ ς ϴ
    "\xCE\xB8",     "\xE2\x84\xAA", "\xE2\x84\xAB", "\xEF\xAC\x80",  // θ K Å ﬀ
    "\xE1\xBE\x88", "\xCA\xB0",     "\xE3\x83\xBC", "\xE4\xB8\xAD",  // ᾈ ʰ ー 中
    "\xD8\xA7",     "\xE3\x81\x82", "\xE3\x84\xB1", "e\xCC\x81",     // ا あ ㄱ é
    "\xD9\xA3",     "\xEF\xBC\x93", "\xE2\x85\xAB", "\xC2\xB2",      // ٣ ３ Ⅻ ²
    "\xC2\xA0",     "\xE3\x80\x80", "\xE2\x80\xA8", "\xE2\x80\x8B",  // NBSP
    "\xEF\xBB\xBF", "\xE2\x80\x8F", "\xC2\xAD",     "\xE2\x82\xAC",  // BOM € …
    "\xEA\x9F\x80", "\xEA\x9F\x81", "\xE2\xB0\xAF", "\xE2\xB1\x9F",  // Unicode 14
    "\xE0\xA1\xB0", "\xEA\x9F\x90", "\xEA\x9F\x91"};

const Pieces kPlain = {"id",
                       "ID",
                       "Id",
                       "\xC4\xB1"
                       "d",
                       "user",
                       "name",
                       "order",
                       "created_at",
                       "x",
                       "1st",
                       "2",
                       "007",
                       "3d",
                       "_id",
                       "a_b",
                       "userName"};

// Column types of the server (MariaDB 10.11), some with random parameters.
const Pieces kTypes = {"TINYINT",
                       "SMALLINT",
                       "MEDIUMINT",
                       "INT",
                       "INTEGER",
                       "BIGINT",
                       "INT UNSIGNED",
                       "BIGINT UNSIGNED",
                       "TINYINT(1)",
                       "SMALLINT ZEROFILL",
                       "INT1",
                       "INT8",
                       "MIDDLEINT",
                       "BOOL",
                       "BOOLEAN",
                       "BIT(1)",
                       "BIT(64)",
                       "DECIMAL(10,2)",
                       "NUMERIC(65,30)",
                       "DEC",
                       "FIXED(5)",
                       "FLOAT",
                       "DOUBLE",
                       "DOUBLE PRECISION",
                       "REAL",
                       "DATE",
                       "TIME",
                       "TIME(6)",
                       "DATETIME",
                       "DATETIME(3)",
                       "TIMESTAMP NULL",
                       "TIMESTAMP(6) NULL",
                       "YEAR",
                       "CHAR(1)",
                       "CHAR(40)",
                       "VARCHAR(1)",
                       "VARCHAR(200)",
                       "NATIONAL VARCHAR(10)",
                       "NCHAR(3)",
                       "BINARY(16)",
                       "VARBINARY(255)",
                       "TINYBLOB",
                       "BLOB",
                       "BLOB(100)",
                       "MEDIUMBLOB",
                       "LONGBLOB",
                       "TINYTEXT",
                       "TEXT",
                       "MEDIUMTEXT",
                       "LONGTEXT",
                       "LONG",
                       "TEXT CHARACTER SET latin1",
                       "VARCHAR(9) CHARACTER SET binary",
                       "JSON",
                       "INET4",
                       "INET6",
                       "UUID",
                       "GEOMETRY",
                       "POINT",
                       "LINESTRING",
                       "POLYGON",
                       "MULTIPOINT",
                       "MULTILINESTRING",
                       "MULTIPOLYGON",
                       "GEOMETRYCOLLECTION",
                       "ENUM",
                       "SET"};

const Pieces kCommentPieces = {"",
                               "'",
                               "''",
                               "\"",
                               "`",
                               "\\",
                               "\\n",
                               "\n",
                               "\r\n",
                               "\r",
                               "\t",
                               "*/",
                               "/*",
                               "//",
                               "\0",
                               "\xEF\xBB\xBF",
                               "\xE2\x80\xA8",
                               "}",
                               "`json:\"x\"`",
                               "xorm:\"-\"",
                               "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8\xE9\x87\x8A",
                               "caf\xC3\xA9",
                               "\xEA\x9F\x80",
                               "row number",
                               " ",
                               "%s",
                               "\x7F"};

// Random choices from one seed, the same on every platform.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    bool oneIn(std::size_t n) { return below(n) == 0; }
    std::string_view from(const Pieces& pieces) { return pieces[below(pieces.size())]; }

    // Each ASCII letter upper or lower at random; "s" may become "ſ" and "i" "ı", which
    // Go upper-cases to S and I.
    std::string anyCase(std::string_view word) {
        std::string out;
        for (const char c : word) {
            if (c == 's' && oneIn(6)) {
                out += "\xC5\xBF";
            } else if (c == 'i' && oneIn(6)) {
                out += "\xC4\xB1";
            } else if (c >= 'a' && c <= 'z' && oneIn(2)) {
                out += static_cast<char>(c - 32);
            } else {
                out += c;
            }
        }
        return out;
    }

  private:
    std::mt19937_64 random_;
};

std::string piece(Draw& draw) {
    switch (draw.below(6)) {
        case 0:
            return draw.anyCase(draw.from(kXormWords));
        case 1:
            return std::string(draw.from(kGoWords));
        case 2:
            return std::string(draw.from(kExtends));
        case 3:
            return std::string(draw.from(kSigns));
        case 4:
            return std::string(draw.from(kLetters));
        default:
            return std::string(draw.from(kPlain));
    }
}

// The server refuses a name ending in white space, and longer than 64 characters.
std::string fitForTheServer(std::string name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++characters > 64) {
            name.resize(i);
            break;
        }
    }
    while (!name.empty() && (name.back() == ' ' || (name.back() >= '\t' && name.back() <= '\r'))) {
        name.pop_back();
    }
    return name;
}

std::string columnName(Draw& draw) {
    std::string name = piece(draw);
    for (std::size_t more = draw.below(3); more > 0; --more) {
        name += draw.from({"", "_", " ", "-", "__"});
        name += piece(draw);
    }
    name = fitForTheServer(name);
    return name.empty() ? "c" : name;
}

// A table name: a prefix no other table of the run shares (so that no two write one file
// or declare one type), then hostile pieces; never a comma (it separates the names of
// -table) nor a "/".
std::string tableName(Draw& draw, std::uint64_t seed, std::size_t index) {
    std::string name = "p" + std::to_string(seed) + "t" + std::to_string(index) + "z";
    for (std::size_t more = draw.below(3); more > 0; --more) {
        for (const char c : std::string(draw.from({"", "_", " ", "-"})) + piece(draw)) {
            if (c != ',' && c != '/') {
                name += c;
            }
        }
    }
    return fitForTheServer(name);
}

std::string sqlString(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "''";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string comment(Draw& draw) {
    std::string text;
    for (std::size_t n = draw.below(5); n > 0; --n) {
        text += draw.from(kCommentPieces);
        text += draw.oneIn(2) ? piece(draw) : "";
    }
    return text;
}

// An ENUM or SET with distinct members (the server refuses repeats, and commas in a SET).
std::string members(Draw& draw, std::string_view kind) {
    std::string list;
    for (std::size_t i = 0, n = 1 + draw.below(4); i < n; ++i) {
        std::string member = "v" + std::to_string(i);
        for (const char c : piece(draw)) {
            if (kind == "ENUM" || c != ',') {
                member += c;
            }
        }
        list += (i == 0 ? "" : ",") + sqlString(fitForTheServer(member));
    }
    return std::string(kind) + "(" + list + ")";
}

std::string columnType(Draw& draw) {
    const std::string_view type = draw.from(kTypes);
    return type == "ENUM" || type == "SET" ? members(draw, type) : std::string(type);
}

// The statements that make the seed's database and tables. Columns are added one by one
// with IF NOT EXISTS, so that a name the server takes for one already there (it compares
// names without regard to case or accents) is skipped rather than refused.
std::string schemaOf(std::uint64_t seed, const std::string& database) {
    Draw draw(seed);
    std::string sql = "DROP DATABASE IF EXISTS " + database + ";\nCREATE DATABASE " + database +
                      " CHARACTER SET utf8mb4;\nUSE " + database + ";\n";
    for (std::size_t t = 0, tables = 2 + draw.below(5); t < tables; ++t) {
        const std::string table = judge::sqlName(tableName(draw, seed, t));
        sql += "CREATE TABLE " + table + " (`pp\xC2\xA7marker` INT) COMMENT " +
               sqlString(comment(draw)) + ";\n";
        for (std::size_t c = 0, columns = 1 + draw.below(12); c < columns; ++c) {
            sql += "ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS " +
                   judge::sqlName(columnName(draw)) + " " + columnType(draw) + " COMMENT " +
                   sqlString(comment(draw)) + ";\n";
        }
        sql += "ALTER TABLE " + table + " DROP COLUMN `pp\xC2\xA7marker`;\n";
    }
    return sql;
}

std::string databaseOf(std::uint64_t seed) {
    return "pp_" + std::to_string(seed);
}

// Creates the seed's tables and runs the command on all of them: "" when it worked, else
// what went wrong.
std::string generate(std::uint64_t seed, const e2e::Checkout& checkout) {
    const std::string database = databaseOf(seed);
    const support::MariaDb& server = support::requireFixtureMariaDb();
    const e2e::Result made = support::runSql(server, schemaOf(seed, database));
    if (made.status != 0) {
        return "the server refused the schema: " + made.err;
    }
    support::writeAccountSettings(checkout, server, database);
    const e2e::Result run = checkout.run({"-table", judge::tableList(database)});
    if (run.status != 0 || run.out != support::kStart + support::kEnd || !run.err.empty()) {
        return "the command said (status " + std::to_string(run.status) + "): " + run.out + run.err;
    }
    return "";
}

std::vector<std::string> databasesOf(const std::vector<std::uint64_t>& seeds) {
    std::vector<std::string> databases;
    for (const std::uint64_t seed : seeds) {
        databases.push_back(databaseOf(seed));
    }
    return databases;
}

void dropDatabases(const std::vector<std::uint64_t>& seeds) {
    std::string sql;
    for (const std::uint64_t seed : seeds) {
        sql += "DROP DATABASE IF EXISTS " + databaseOf(seed) + ";\n";
    }
    support::sql(sql);
}

// How much was judged: tables and columns as the server holds them.
struct Tally {
    std::set<std::string> tables;
    std::size_t columns = 0;

    void add(const std::string& expectation) {
        std::istringstream lines(expectation);
        for (std::string line; std::getline(lines, line); ++columns) {
            tables.insert(line.substr(0, line.find('\t')));
        }
    }
};

// Generates and judges the seeds together: "" when every model passed, else the reason.
// The judge's work directory is kept from batch to batch, so Go's build cache is too.
std::string judgeSeeds(const std::vector<std::uint64_t>& seeds, const std::string& judgeDir,
                       Tally& tally) {
    const e2e::Checkout checkout;
    for (const std::uint64_t seed : seeds) {
        if (std::string failure = generate(seed, checkout); !failure.empty()) {
            return "seed " + std::to_string(seed) + ": " + failure;
        }
    }
    const std::string expected = judge::serverExpectation(databasesOf(seeds));
    tally.add(expected);
    const judge::Outcome verdict =
        judge::runJudge(checkout.commandDir() + "/models", expected, judgeDir);
    dropDatabases(seeds);
    return verdict.status == 0 ? "" : verdict.output;
}

std::uint64_t numberFrom(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0' ? 0 : std::strtoull(value, nullptr, 10);
}

void reportSeed(std::uint64_t seed, const std::string& failure) {
    ADD_FAILURE() << "seed " << seed << " fails (replay: CP_PROPERTY_SEED=" << seed << "):\n"
                  << failure;
}

// A failing batch is judged again seed by seed, so that each failing seed is named.
void expectPasses(const std::vector<std::uint64_t>& seeds, const std::string& judgeDir,
                  Tally& tally) {
    const std::string failure = judgeSeeds(seeds, judgeDir, tally);
    if (failure.empty()) {
        return;
    }
    if (seeds.size() == 1) {
        reportSeed(seeds[0], failure);
        return;
    }
    bool named = false;
    Tally again;
    for (const std::uint64_t seed : seeds) {
        if (const std::string alone = judgeSeeds({seed}, judgeDir, again); !alone.empty()) {
            reportSeed(seed, alone);
            named = true;
        }
    }
    if (!named) {
        ADD_FAILURE() << "the seeds fail together, none alone:\n" << failure;
    }
}

TEST(GoJudgeServer, RandomHostileTables) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    const support::ScratchDir judgeDir("cp-property");
    Tally tally;
    if (const std::uint64_t replay = numberFrom("CP_PROPERTY_SEED"); replay != 0) {
        expectPasses({replay}, judgeDir.path(), tally);
        return;
    }
    expectPasses({1, 2, 3, 4, 5, 6}, judgeDir.path(), tally);
    EXPECT_GE(tally.columns, 100u) << "the fixed seeds made too little to judge";

    const auto seconds = std::chrono::seconds(numberFrom("CP_PROPERTY_SECONDS"));
    const auto end = std::chrono::steady_clock::now() + seconds;
    std::random_device entropy;
    std::size_t judged = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<std::uint64_t> batch;
        for (int i = 0; i < 20; ++i) {
            batch.push_back((std::uint64_t{entropy()} << 20 | entropy() % (1u << 20)) + 7);
        }
        expectPasses(batch, judgeDir.path(), tally);
        judged += batch.size();
    }
    std::cout << "judged: " << judged << " random seeds and the fixed ones, " << tally.tables.size()
              << " tables, " << tally.columns << " columns\n";
}

// The models of random hostile tables, formatted with gofmt: a rerun keeps every one, and
// a change to one column writes that table's model alone. Seeds of their own, so that no
// database is shared with the test above; CP_PROPERTY_SECONDS=N goes on with random seeds.
TEST(GoJudgeServer, FormattedModelsOfRandomTablesAreKept) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    const auto formatThenRerun = [](std::uint64_t seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (replay: CP_PROPERTY_SEED=" + std::to_string(seed) + ")");
        const e2e::Checkout checkout;
        const std::string failure = generate(seed, checkout);
        ASSERT_EQ(failure, "");
        const std::string database = databaseOf(seed);
        judge::expectFormattedModelsKept(checkout, {"-table", judge::tableList(database)},
                                         database);
        dropDatabases({seed});
    };
    if (const std::uint64_t replay = numberFrom("CP_PROPERTY_SEED"); replay != 0) {
        formatThenRerun(replay);
        return;
    }
    for (std::uint64_t seed = 1001; seed <= 1012 && !testing::Test::HasFailure(); ++seed) {
        formatThenRerun(seed);
    }
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(numberFrom("CP_PROPERTY_SECONDS"));
    std::random_device entropy;
    std::size_t formatted = 0;
    for (; std::chrono::steady_clock::now() < end && !testing::Test::HasFailure(); ++formatted) {
        formatThenRerun((std::uint64_t{entropy()} << 20 | entropy() % (1u << 20)) + 7);
    }
    std::cout << "formatted and rerun: " << formatted << " random seeds and the fixed ones\n";
}

}  // namespace
