#pragma once
// The column catalogue read from the server's information schema.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "create_project/progress.hpp"
#include "model/tables.hpp"
#include "sqldb/db.hpp"
#include "tool/expected.hpp"

namespace create_project {

// The records the catalogue fills are the model rules' input.
using model::Catalogue;
using model::Column;
using model::Table;

// The column query for each table name; every "?" stands for the name. Without a database
// for the connection, the columns of one database that holds the table: the first by name,
// the server's own schemas only when no other database has it, so that shop.user and
// shop_test.user never mix (nor mysql.user with either). The derived table picks that
// database with ORDER BY and LIMIT, which every server takes (MySQL 5.7 and MariaDB 10.1
// have no window functions), and both lookups name the table by a constant, for which the
// information schema reads that one table instead of every table of every database. Schema
// names are compared as bytes, as the server tells them apart. The order is asked for
// because the information schema promises none. The fourth and fifth columns name the
// database and the table as the information schema holds them (bytes, whatever the
// connection's character set can spell), for the check that the account may read every
// column (everyColumnQuery).
inline constexpr std::string_view kColumnQueryAnyDatabase =
    " SELECT c.column_name, c.data_type, c.column_comment, CAST(c.TABLE_SCHEMA AS BINARY),"
    " CAST(c.TABLE_NAME AS BINARY) FROM information_schema.COLUMNS AS c JOIN ("
    "SELECT CAST(TABLE_SCHEMA AS BINARY) AS schema_name FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? ORDER BY CAST(TABLE_SCHEMA AS BINARY) IN"
    " ('information_schema', 'mysql', 'performance_schema', 'sys'),"
    " CAST(TABLE_SCHEMA AS BINARY) LIMIT 1) AS picked"
    " ON CAST(c.TABLE_SCHEMA AS BINARY) = picked.schema_name"
    " WHERE c.TABLE_NAME = ? ORDER BY c.ORDINAL_POSITION ";
// With a database for the connection, only its table: a name also present elsewhere (the
// server's own mysql.user, say) must not add its columns. The server names the database
// the connection uses itself; a name sent as a parameter would be read in the character
// set of SET NAMES, not in the one the handshake used to choose the database.
inline constexpr std::string_view kColumnQueryOneDatabase =
    " SELECT column_name, data_type, column_comment, CAST(TABLE_SCHEMA AS BINARY),"
    " CAST(TABLE_NAME AS BINARY) FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? AND TABLE_SCHEMA = DATABASE()"
    " ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

// A statement that reads no row and that the server refuses unless the account may read
// every column of the table: the information schema shows an account only the columns it
// holds a privilege on, while "SELECT *" needs SELECT on each of them, the hidden ones too.
// The database and the table as the column query found them (quoted, each backquote
// doubled), sent in a character set that spells every name (kNamesSpelt).
std::string everyColumnQuery(std::string_view database, std::string_view table);

// One statement that the server takes exactly when it would take each of the checks given
// (everyColumnQuery): each a derived table, joined with UNION ALL, prepared alone, so that a
// few hundred tables cost one round trip instead of one each. One check is sent as it is.
std::string batchedColumnQuery(const std::vector<std::string>& checks);

// The most checks one batch holds, and the most bytes: a refused batch is halved until the
// refused tables are found, so a batch stays small enough that finding one costs a few
// statements, and far below the smallest packet a server is set to take by default.
inline constexpr std::size_t kChecksPerBatch = 100;
inline constexpr std::size_t kBatchBytes = std::size_t{64} * 1024;
// The end of the batch that starts at checks[first]: as many checks as both bounds let
// it hold, and one at least.
std::size_t batchEnd(const std::vector<std::string>& checks, std::size_t first);

// The character set in which the checks are sent: the information schema's names are
// UTF-8, and a connection in another one (latin1, say) could not name a database 商店.
// Its own is given back once they are done.
inline constexpr std::string_view kNamesSpelt = "utf8mb4";

// The table names the column query reads from, for the suggestions to a name that matched
// none: those of the connection's database, or without one every database the account sees,
// a few thousand at most (a mistyped name is most likely one of a schema's own).
inline constexpr std::string_view kTableNamesOneDatabase =
    " SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
    " LIMIT 5000 ";
inline constexpr std::string_view kTableNamesAnyDatabase =
    " SELECT DISTINCT TABLE_NAME FROM information_schema.TABLES LIMIT 5000 ";

// What the server holds for the names of a run.
struct TablesRead {
    // The names with columns, in the order of the names; a name given twice is here twice.
    Catalogue found;
    // The names that matched no table the account may see (the server gives no column for
    // either), in the order of the names, each once.
    std::vector<std::string> unmatched;
    // The names of tables of which the account may read only some columns: the information
    // schema shows it only those, and a model of them would silently lack the others. In the
    // order of the names, each once; they are not in found.
    std::vector<std::string> partlyReadable;
    // The table names the unmatched names were sought among (kTableNamesOneDatabase), read
    // only when a name matched none; empty when they could not be read, as they serve only
    // the suggestions.
    std::vector<std::string> tableNames;
    // The names that no table can have: the information schema holds only names in UTF-8
    // within the Basic Multilingual Plane, so on a connection in UTF-8 a name that is not
    // UTF-8, or holds a character beyond that plane, matches no table. They were not sent;
    // each with the cause of its unmatched-table line, in the order of the names, each once,
    // and not in unmatched.
    std::vector<std::pair<std::string, std::string>> unholdable;
    // The tables the account cannot read at all, so that the check of their columns could
    // not tell (a view whose definer is gone, a damaged table): their models are written
    // from what the information schema showed. Each with the server's words, in the order
    // of the names, each once; they are in found.
    std::vector<std::pair<std::string, std::string>> unjudged;
};

// Opens one handle on the client for the endpoint and reads the columns of every named
// table, with the query for the endpoint's database: the one the connection uses. An
// endpoint that could not be formed fails as a connection that cannot be made does. A
// failure ends the conversation and drops what was read; its error text is the one line the
// run reports for it, its cause the access layer's words and where they were met (the
// address tried, or the table). Each name read is told to progress, when given.
tool::Expected<TablesRead> readCatalogue(sqldb::Client& client,
                                         const tool::Expected<sqldb::Endpoint>& endpoint,
                                         const std::vector<std::string_view>& tableNames,
                                         const ProgressReport& progress = {});

}  // namespace create_project
