// readCatalogue against the fixture's real MariaDB: what the information schema gives for comments
// and types, which databases a name reaches, the names of the list, every way to fail to
// connect, the settings file, and the exact commands that reach the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/own_grants.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/catalogue_read.hpp"
#include "support/checkout.hpp"
#include "support/command_printers.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using namespace create_project;

using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;
using support::sql;

const support::MariaDb& server() {
    return support::requireFixtureMariaDb();
}

// The column lists of a catalogue in the order of its tables.
using Lists = std::vector<std::vector<Column>>;

Lists columnsOf(const Catalogue& catalogue) {
    Lists lists;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        lists.push_back(catalogue.unpacked(i).columns);
    }
    return lists;
}

// A comment of the longest length a column may have, 3 bytes a character: far longer than
// the first buffer the client gives a value.
std::string longComment() {
    std::string text;
    for (int i = 0; i < 1024; ++i) {
        text += "长";
    }
    return text;
}

// Every test process of this group loads the schema; the lock and "IF NOT EXISTS" let
// processes that CTest runs side by side share it (the server starts empty each run).
const char* const schema = R"sql(
DO GET_LOCK('cp_cat_schema', 120);
CREATE DATABASE IF NOT EXISTS cp_cat_a CHARACTER SET utf8mb4;
CREATE DATABASE IF NOT EXISTS cp_cat_b CHARACTER SET utf8mb4;
CREATE TABLE IF NOT EXISTS cp_cat_a.cpcat_user_info (
  id INT NOT NULL COMMENT '主键',
  user_name VARCHAR(32) COMMENT 'the user''s name',
  note TEXT COMMENT '第一行\n第二行\r\nthird line',
  plain INT,
  long_note TEXT COMMENT '@LONG@'
);
CREATE TABLE IF NOT EXISTS cp_cat_a.cpcat_shared (a1 INT COMMENT 'in a', a2 INT);
CREATE TABLE IF NOT EXISTS cp_cat_b.cpcat_shared (b1 VARCHAR(5) COMMENT 'in b');
CREATE TABLE IF NOT EXISTS cp_cat_a.user (own_id INT COMMENT 'own', nick VARCHAR(16));
CREATE TABLE IF NOT EXISTS cp_cat_a.Cpcat_Mixed (m INT COMMENT 'the real one');
CREATE TABLE IF NOT EXISTS cp_cat_a.`cpcat-dash` (d INT);
CREATE TABLE IF NOT EXISTS cp_cat_a.`cpcat dash` (d INT);
CREATE DATABASE IF NOT EXISTS `cp_cat_数据` CHARACTER SET utf8mb4;
CREATE TABLE IF NOT EXISTS `cp_cat_数据`.cpcat_data (d1 INT COMMENT 'in data');
CREATE TABLE IF NOT EXISTS cp_cat_a.cpcat_types (
  c_int INT, c_integer INTEGER, c_tinyint TINYINT, c_smallint SMALLINT,
  c_mediumint MEDIUMINT, c_bigint BIGINT, c_int_u INT UNSIGNED, c_integer_u INTEGER UNSIGNED,
  c_tinyint_u TINYINT UNSIGNED, c_smallint_u SMALLINT UNSIGNED,
  c_mediumint_u MEDIUMINT UNSIGNED, c_bigint_u BIGINT UNSIGNED, c_bit BIT(8), c_bool BOOL,
  c_enum ENUM('a','b'), c_set SET('x','y'), c_varchar VARCHAR(10), c_char CHAR(3),
  c_tinytext TINYTEXT, c_mediumtext MEDIUMTEXT, c_text TEXT, c_longtext LONGTEXT,
  c_blob BLOB, c_tinyblob TINYBLOB, c_mediumblob MEDIUMBLOB, c_longblob LONGBLOB,
  c_date DATE, c_datetime DATETIME, c_timestamp TIMESTAMP NULL, c_float FLOAT,
  c_double DOUBLE, c_decimal DECIMAL(10,2), c_binary BINARY(4), c_varbinary VARBINARY(8)
);
DO RELEASE_LOCK('cp_cat_schema');
)sql";

class MariaDbLink : public support::CatalogueStepTest {
  protected:
    // Loaded once per process; a failure fails each test (a failure in SetUpTestSuite
    // would only show the tests as skipped).
    static std::string loadSchema() {
        std::string statements = schema;
        statements.replace(statements.find("@LONG@"), 6, longComment());
        return support::sqlProblem(statements);
    }

    void SetUp() override {
        static const std::string problem = loadSchema();
        ASSERT_EQ(problem, "");
    }

    // Settings for the test account with this database, charset utf8mb4.
    static support::SettingsJson settings(const std::string& dbName) {
        return support::accountSettings(server(), dbName);
    }

    Catalogue run(const std::string& settingsText, const std::string& table) {
        writeSettings(settingsText);
        return runAsIs(table);
    }

    // The database step through the MySQL client with whatever stands at the settings path.
    Catalogue runAsIs(const std::string& table) {
        sqldb::MysqlClient client;
        return readWith(client, table);
    }
};

TEST_F(MariaDbLink, CommentsInChineseEnglishAndLineBreaksInColumnOrder) {
    const Catalogue catalogue = run(settings("cp_cat_a").text(), "cpcat_user_info");
    EXPECT_EQ(reported_, "");
    EXPECT_FALSE(failed_);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.unpacked(0).columns, (std::vector<Column>{
                                                 {"id", "int", "主键"},
                                                 {"user_name", "varchar", "the user's name"},
                                                 {"note", "text", "第一行\n第二行\r\nthird line"},
                                                 {"plain", "int", ""},
                                                 {"long_note", "text", longComment()},
                                             }));
}

// The names the server reports for every type the type map knows; the map's "integer",
// "bool" and "... unsigned" keys are never reported as such.
TEST_F(MariaDbLink, DataTypeNamesAsTheServerReportsThem) {
    const Catalogue catalogue = run(settings("cp_cat_a").text(), "cpcat_types");
    ASSERT_EQ(catalogue.size(), 1u);
    std::vector<std::string> types;
    for (const Column& c : catalogue.unpacked(0).columns) {
        types.push_back(c.dataType);
    }
    EXPECT_EQ(types, (std::vector<std::string>{
                         "int",        "int",        "tinyint", "smallint", "mediumint", "bigint",
                         "int",        "int",        "tinyint", "smallint", "mediumint", "bigint",
                         "bit",        "tinyint",    "enum",    "set",      "varchar",   "char",
                         "tinytext",   "mediumtext", "text",    "longtext", "blob",      "tinyblob",
                         "mediumblob", "longblob",   "date",    "datetime", "timestamp", "float",
                         "double",     "decimal",    "binary",  "varbinary"}));
}

TEST_F(MariaDbLink, NameInTwoDatabases) {
    const std::vector<Column> inA{{"a1", "int", "in a"}, {"a2", "int", ""}};
    const std::vector<Column> inB{{"b1", "varchar", "in b"}};

    // Without a database in the settings, the first by name that holds the table.
    EXPECT_EQ(columnsOf(run(settings("").text(), "cpcat_shared")), Lists{inA});
    EXPECT_EQ(columnsOf(run(settings("cp_cat_a").text(), "cpcat_shared")), Lists{inA});
    EXPECT_EQ(columnsOf(run(settings("cp_cat_b").text(), "cpcat_shared")), Lists{inB});
    EXPECT_EQ(reported_, "");
}

// The server's own mysql.user must not mix into the user's table of the same name, with a
// database in the settings or without; a name only the server's schemas hold still reads.
TEST_F(MariaDbLink, ServersOwnTablesStayOutOfTheUsersTable) {
    const std::vector<Column> own{{"own_id", "int", "own"}, {"nick", "varchar", ""}};
    EXPECT_EQ(columnsOf(run(settings("cp_cat_a").text(), "user")), Lists{own});
    EXPECT_EQ(columnsOf(run(settings("").text(), "user")), Lists{own});

    const Catalogue servers = run(settings("").text(), "proxies_priv");
    ASSERT_EQ(servers.size(), 1u);
    ASSERT_FALSE(servers.unpacked(0).columns.empty());
    EXPECT_EQ(servers.unpacked(0).columns[0].name, "Host");
    EXPECT_EQ(reported_, "");
}

// The query follows the database the connection uses: DbName up to its "?". With nothing
// before the "?", the connection has no database and every database is searched, as
// without DbName (the one-database query would find no table there at all).
TEST_F(MariaDbLink, DbNameWithParametersReadsTheConnectionsDatabase) {
    const std::vector<Column> inA{{"a1", "int", "in a"}, {"a2", "int", ""}};
    const std::vector<Column> inB{{"b1", "varchar", "in b"}};
    EXPECT_EQ(columnsOf(run(settings("?charset=utf8mb4&").text(), "cpcat_shared,user")),
              (Lists{inA, {{"own_id", "int", "own"}, {"nick", "varchar", ""}}}));
    EXPECT_EQ(unmatched_, std::vector<std::string>{});
    EXPECT_EQ(reported_, "");
    EXPECT_EQ(columnsOf(run(settings("cp_cat_b?charset=utf8mb4&").text(), "cpcat_shared")),
              Lists{inB});
    EXPECT_EQ(reported_, "");
}

// The database named in the settings is the connection's own, whatever SET NAMES chose
// afterwards: a name outside ASCII still reaches its table under latin1.
TEST_F(MariaDbLink, DatabaseNameOutsideAsciiUnderAnotherCharset) {
    EXPECT_EQ(columnsOf(run(settings("cp_cat_数据").charset("latin1").text(), "cpcat_data")),
              (Lists{{{"d1", "int", "in data"}}}));
    EXPECT_EQ(reported_, "");
}

TEST_F(MariaDbLink, EmptyRepeatedUnknownAndBlankPrefixedNames) {
    const Catalogue catalogue =
        run(settings("cp_cat_a").text(), "cpcat_shared,,cpcat_shared,cpcat_nosuch, cpcat_shared,");
    const std::vector<Column> inA{{"a1", "int", "in a"}, {"a2", "int", ""}};
    EXPECT_EQ(columnsOf(catalogue), (Lists{inA, inA}));
    EXPECT_EQ(unmatched_, (std::vector<std::string>{"", "cpcat_nosuch", " cpcat_shared"}));
    EXPECT_EQ(reported_, "");
    EXPECT_FALSE(failed_);
}

// Every way the one connection can fail shows the prepare's line and gives nothing.
TEST_F(MariaDbLink, ConnectionFailures) {
    struct Case {
        const char* title;
        std::string settings;
    };
    const Case cases[] = {
        {"wrong password", settings("cp_cat_a").password("not_the_password").text()},
        {"unknown database", settings("cp_cat_nosuch").text()},
        {"closed port",
         support::accountSettings(server(), "cp_cat_a", std::to_string(support::closedPort()))
             .text()},
        {"empty charset", settings("cp_cat_a").charset("").text()},
        {"only unknown charsets", settings("cp_cat_a").charset("nosuchcs,alsonot").text()},
        {"charset with SQL in it",
         settings("cp_cat_a").charset("utf8mb4; DROP DATABASE cp_cat_b").text()},
        {"charset quoted", settings("cp_cat_a").charset("'utf8mb4'").text()},
        {"port out of range", support::accountSettings(server(), "cp_cat_a", "70000").text()},
        // The server's root has no password from 127.0.0.1; no user name must not become
        // that account (Connector/C would send the login name of the process instead).
        {"no user name", settings("cp_cat_a").user(std::nullopt).password(std::nullopt).text()},
        // C strings would end these at the NUL and log in with the right password.
        {"NUL in the password",
         settings("cp_cat_a").password(server().password + R"(\u0000x)").text()},
        {"NUL in the database", settings(R"(cp_cat_a\u0000x)").text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_TRUE(run(c.settings, "cpcat_shared").empty());
        EXPECT_EQ(reported_, kTableInfoNotRead);
        EXPECT_TRUE(failed_);
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = "
                  "'cp_cat_b'"),
              "1\n");
}

TEST_F(MariaDbLink, CharsetFallsBackPastRefusedEntries) {
    const std::vector<Column> inA{{"a1", "int", "in a"}, {"a2", "int", ""}};
    for (const char* charset : {"nosuchcs,utf8mb4", "utf8mb4;SELECT 1,utf8mb4", ",utf8"}) {
        SCOPED_TRACE(charset);
        EXPECT_EQ(columnsOf(run(settings("cp_cat_a").charset(charset).text(), "cpcat_shared")),
                  Lists{inA});
        EXPECT_EQ(reported_, "");
    }
}

TEST_F(MariaDbLink, LowerCaseMemberNames) {
    const std::string text = settings("cp_cat_b").names(support::MemberNames::LowerCase).text();
    EXPECT_EQ(columnsOf(run(text, "cpcat_shared")), (Lists{{{"b1", "varchar", "in b"}}}));
}

// A settings file that is not valid JSON sets nothing: the client then tries
// 127.0.0.1:3306 with no user and no character set, which cannot succeed.
TEST_F(MariaDbLink, TrailingCommaSetsNothingAndLeavesTheFile) {
    const std::string text = "{" + settings("cp_cat_a").members() + ",}";
    EXPECT_TRUE(run(text, "cpcat_shared").empty());
    EXPECT_EQ(reported_, kTableInfoNotRead);
    EXPECT_EQ(support::readFile(settingsPath()), text);
}

TEST_F(MariaDbLink, MissingSettingsFileIsCreatedEmpty) {
    std::filesystem::remove(settingsPath());
    EXPECT_TRUE(runAsIs("cpcat_shared").empty());
    EXPECT_EQ(reported_, kTableInfoNotRead);
    EXPECT_EQ(support::readFile(settingsPath()), std::optional<std::string>(""));
}

// The command itself: a run that reads a table writes its model and ends with status 0; a
// refused login prints the line and ends with status 1, the run going on to its end line.
TEST_F(MariaDbLink, CommandReadsTheServerAndReportsItsFailure) {
    support::writeSettings(checkout_, settings("cp_cat_a").text());
    const e2e::Result ok = checkout_.run({"-table", "cpcat_user_info"});
    EXPECT_EQ(ok.out, kStart + kEnd);
    EXPECT_EQ(ok.err, "");
    EXPECT_EQ(ok.status, 0);
    const std::optional<std::string> model =
        support::readFile(checkout_.commandDir() + "/models/CpcatUserInfo.go");
    ASSERT_TRUE(model.has_value());
    for (const char* piece : {"user_name", "主键", "the user's name"}) {
        EXPECT_NE(model->find(piece), std::string::npos) << piece;
    }

    support::writeSettings(checkout_, settings("cp_cat_a").password("Wr0ng-Pw!").text());
    const e2e::Result refused = checkout_.run({"-table", "cpcat_user_info"});
    EXPECT_EQ(refused.out, kStart + kTableInfoNotRead + kEnd);
    EXPECT_EQ(refused.err, support::kCauseStart + "connect to 127.0.0.1:" + server().port +
                               ": Access denied for user 'cp_test'@'127.0.0.1' (using password: "
                               "YES) (error 1045); the server refused the login: check "
                               "\"UserName\" and \"Password\" in " +
                               support::settingsPath(checkout_) + "\n");
    EXPECT_EQ(refused.status, 1);
}

// A name that matches no table, here one that differs from a real table only in letter case
// on a server that tells them apart, gets no model: the real table's model stays, a file of
// the missing name's stays as it was, the line names the table, and the status is 1. An
// account that may not see a table gets the same line, since the server hides it. Two
// tables whose models would declare one type get neither, with a line naming both.
TEST_F(MariaDbLink, CommandNamesEachTableWithoutColumnsAndWritesTheOthers) {
    sql(R"sql(
DROP USER IF EXISTS 'cp_cat_blind'@'%';
CREATE USER 'cp_cat_blind'@'%' IDENTIFIED BY 'blind_pw';
GRANT SELECT ON cp_cat_a.cpcat_shared TO 'cp_cat_blind'@'%';
)sql");
    struct Case {
        const char* title;
        support::SettingsJson settings;
        std::string tables;
        std::string lines;
        std::string causes;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"unknown and case-different names",
         settings("cp_cat_a"),
         "Cpcat_Mixed,cpcat_nosuch,cpcat_mixed,cpcat_nosuch",
         support::unmatchedLine("cpcat_nosuch") + support::unmatchedLine("cpcat_mixed"),
         support::unmatchedCause("cpcat_nosuch", "cp_cat_a") +
             support::unmatchedCause("cpcat_mixed", "cp_cat_a", "did you mean \"Cpcat_Mixed\"?"),
         {"CpcatMixed.go", "CpcatNosuch.go"}},
        {"two tables that would declare one type",
         settings("cp_cat_a"),
         "cpcat-dash,cpcat_shared,cpcat dash",
         "表“cpcat-dash”、“cpcat dash”的模型同名，均未生成！\n",
         "",  // a failure of the model step, which has no cause line
         {"CpcatNosuch.go", "CpcatShared.go"}},
        // The cause names the database the connection uses, not the text of DbName.
        {"a database name followed by parameters",
         settings("cp_cat_a?charset=utf8mb4&"),
         "cpcat_nosuch,cpcat_shared",
         support::unmatchedLine("cpcat_nosuch"),
         support::unmatchedCause("cpcat_nosuch", "cp_cat_a"),
         {"CpcatNosuch.go", "CpcatShared.go"}},
        {"parameters alone in DbName",
         settings("?charset=utf8mb4&"),
         "cpcat_nosuch,cpcat_shared",
         support::unmatchedLine("cpcat_nosuch"),
         support::unmatchedCause("cpcat_nosuch", ""),
         {"CpcatNosuch.go", "CpcatShared.go"}},
        {"a table the account may not see",
         settings("").user("cp_cat_blind").password("blind_pw"),
         "cpcat_user_info,cpcat_shared",
         support::unmatchedLine("cpcat_user_info"),
         support::unmatchedCause("cpcat_user_info", ""),
         {"CpcatNosuch.go", "CpcatShared.go"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        e2e::Checkout checkout;
        const std::string models = checkout.commandDir() + "/models/";
        std::filesystem::create_directories(models);
        support::writeFile(models + "CpcatNosuch.go", "written by hand");
        support::writeSettings(checkout, c.settings.text());
        const e2e::Result r = checkout.run({"-table", c.tables});
        EXPECT_EQ(r.out, kStart + c.lines + kEnd);
        EXPECT_EQ(r.err, c.causes);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(support::listTree(models), c.files);
        EXPECT_EQ(support::readFile(models + "CpcatNosuch.go"),
                  std::optional<std::string>("written by hand"));
        for (const std::string& file : c.files) {
            if (file == "CpcatNosuch.go") {
                continue;
            }
            EXPECT_NE(support::readFile(models + file).value_or("").find("struct {\n\t"),
                      std::string::npos)
                << file << " has no field";
        }
    }
}

// Both column queries as the server prepares them, under the default sql_mode and under the
// strictest one a server may be set to (double quotes name identifiers, backslashes are
// plain, every non-aggregated column must be grouped): the same rows.
TEST_F(MariaDbLink, BothQueriesGiveTheirRowsUnderAStrictSqlMode) {
    struct Case {
        std::string_view query;
        std::string database;
        std::string table;
        std::string rows;
    };
    const Case cases[] = {
        {kColumnQueryAnyDatabase, "", "cpcat_shared",
         "a1\tint\tin a\tcp_cat_a\tcpcat_shared\na2\tint\t\tcp_cat_a\tcpcat_shared\n"},
        {kColumnQueryAnyDatabase, "cp_cat_b", "cpcat_nosuch", ""},
        {kColumnQueryAnyDatabase, "", "proxies_priv",
         "Host\tchar\t\tmysql\tproxies_priv\nUser\tchar\t\tmysql\tproxies_priv\n"
         "Proxied_host\tchar\t\tmysql\tproxies_priv\nProxied_user\tchar\t\tmysql\tproxies_priv\n"
         "With_grant\ttinyint\t\tmysql\tproxies_priv\nGrantor\tvarchar\t\tmysql\tproxies_priv\n"
         "Timestamp\ttimestamp\t\tmysql\tproxies_priv\n"},
        {kColumnQueryOneDatabase, "cp_cat_b", "cpcat_shared",
         "b1\tvarchar\tin b\tcp_cat_b\tcpcat_shared\n"},
        {kColumnQueryOneDatabase, "cp_cat_a", "cpcat_shared",
         "a1\tint\tin a\tcp_cat_a\tcpcat_shared\na2\tint\t\tcp_cat_a\tcpcat_shared\n"},
    };
    for (const char* mode :
         {"", "ANSI,ONLY_FULL_GROUP_BY,STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode) + " " + std::string(c.query.substr(0, 30)) + " " +
                         c.table);
            std::string quoted;  // as an SQL string in either mode: quotes doubled
            for (const char ch : c.query) {
                quoted += ch == '\'' ? "''" : std::string(1, ch);
            }
            std::string arguments = "@n";
            for (std::size_t i = 1;
                 i < static_cast<std::size_t>(std::count(c.query.begin(), c.query.end(), '?'));
                 ++i) {
                arguments += ", @n";
            }
            const std::string statements = "SET SESSION sql_mode = '" + std::string(mode) +
                                           "';\nSELECT @@SESSION.sql_mode LIKE '%ANSI_QUOTES%';\n"
                                           "SET @q = '" +
                                           quoted +
                                           "';\nPREPARE s FROM @q;\n"
                                           "SET @n = '" +
                                           c.table + "';\nEXECUTE s USING " + arguments + ";\n";
            EXPECT_EQ(sql(statements, c.database), (*mode == '\0' ? "0\n" : "1\n") + c.rows);
        }
    }
}

// The server's general log shows every command of the conversation, and nothing else:
// a refused and an accepted SET NAMES, the query of the account's own grants, then per name
// prepare, execute and close, and, unless those grants cover every table, the check that
// every column may be read, prepared and closed; quit. Without a database in the settings
// too, where one statement picks the database and the check names it.
TEST_F(MariaDbLink, GeneralLogShowsTheWholeConversation) {
    sql(R"sql(
DROP DATABASE IF EXISTS cp_cat_gl;
DROP DATABASE IF EXISTS cp_cat_gk;
CREATE DATABASE cp_cat_gl;
CREATE DATABASE cp_cat_gk;
CREATE TABLE cp_cat_gl.cpcat_gl (a INT);
CREATE TABLE cp_cat_gk.cpcat_gl (b INT);
DROP USER IF EXISTS 'cp_cat_gl_user'@'%';
CREATE USER 'cp_cat_gl_user'@'%' IDENTIFIED BY 'gl_pw';
GRANT SELECT ON cp_cat_gl.* TO 'cp_cat_gl_user'@'%';
GRANT SELECT ON cp_cat_gk.* TO 'cp_cat_gl_user'@'%';
SET GLOBAL log_output = 'TABLE';
)sql");
    struct Case {
        std::string dbName;
        std::string_view query;
        std::string connect;
        std::vector<Column> columns;
        std::string check;  // the check that the account may read every column
    };
    const Case cases[] = {
        {"cp_cat_gl",
         kColumnQueryOneDatabase,
         "Connect\tcp_cat_gl_user@127.0.0.1 on cp_cat_gl using TCP/IP\n",
         {{"a", "int", ""}},
         // The grant names a pattern ("_" matches any character), which another database
         // row could shadow: the server decides.
         "SELECT * FROM `cp_cat_gl`.`cpcat_gl` LIMIT 0"},
        // cp_cat_gk comes first by name.
        {"",
         kColumnQueryAnyDatabase,
         "Connect\tcp_cat_gl_user@127.0.0.1 on  using TCP/IP\n",
         {{"b", "int", ""}},
         "SELECT * FROM `cp_cat_gk`.`cpcat_gl` LIMIT 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbName);
        sql("TRUNCATE mysql.general_log; SET GLOBAL general_log = 1;");
        const std::string text = support::SettingsJson()
                                     .user("cp_cat_gl_user")
                                     .password("gl_pw")
                                     .host("127.0.0.1:" + server().port)
                                     .dbName(c.dbName)
                                     .charset("nosuchcs,utf8mb4")
                                     .text();
        const Catalogue catalogue = run(text, "cpcat_gl,cpcat_gl");
        const std::string log = sql(R"sql(
SET GLOBAL general_log = 0;
SELECT command_type, REPLACE(CONVERT(argument USING utf8mb4), '\t', ' ') FROM mysql.general_log
WHERE thread_id = (SELECT MAX(thread_id) FROM mysql.general_log
                   WHERE command_type = 'Connect' AND argument LIKE 'cp_cat_gl_user@%');
)sql");
        ASSERT_EQ(columnsOf(catalogue), (Lists{c.columns, c.columns}));

        // The log shows the statement as the server keeps it, without the blank at each end.
        const std::string query(c.query.substr(1, c.query.size() - 2));
        std::string executed = query;
        for (std::size_t at = executed.find('?'); at != std::string::npos;
             at = executed.find('?')) {
            executed.replace(at, 1, "'cpcat_gl'");
        }
        const std::string round =
            "Prepare\t" + query + "\nExecute\t" + executed + "\nClose stmt\t\n";
        // Once every name is read, each table once.
        const std::string check = "Prepare\t" + c.check + "\nClose stmt\t\n";
        const std::string grants(kOwnGrantsQuery.substr(1, kOwnGrantsQuery.size() - 2));
        EXPECT_EQ(log, c.connect +
                           "Query\tSET NAMES nosuchcs\n"
                           "Query\tSET NAMES utf8mb4\n"
                           "Prepare\t" +
                           grants + "\nExecute\t" + grants + "\nClose stmt\t\n" + round + round +
                           check + "Quit\t\n");
    }
}

}  // namespace
