#pragma once
// The column catalogue read from the server's information schema.
#include <string>
#include <string_view>
#include <vector>

#include "create_project/progress.hpp"
#include "create_project/settings.hpp"
#include "model/tables.hpp"
#include "sqldb/db.hpp"
#include "tool/expected.hpp"

namespace create_project {

// The records the catalogue fills are the model rules' input.
using model::Catalogue;
using model::Column;
using model::Table;

// The column query for each table name; every "?" stands for the name. Without a database
// in the settings, the columns of one database that holds the table: the first by name,
// the server's own schemas only when no other database has it, so that shop.user and
// shop_test.user never mix (nor mysql.user with either). The derived table picks that
// database with ORDER BY and LIMIT, which every server takes (MySQL 5.7 and MariaDB 10.1
// have no window functions), and both lookups name the table by a constant, for which the
// information schema reads that one table instead of every table of every database. Schema
// names are compared as bytes, as the server tells them apart. The order is asked for
// because the information schema promises none.
inline constexpr std::string_view kColumnQueryAnyDatabase =
    " SELECT c.column_name, c.data_type, c.column_comment"
    " FROM information_schema.COLUMNS AS c JOIN ("
    "SELECT CAST(TABLE_SCHEMA AS BINARY) AS schema_name FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? ORDER BY CAST(TABLE_SCHEMA AS BINARY) IN"
    " ('information_schema', 'mysql', 'performance_schema', 'sys'),"
    " CAST(TABLE_SCHEMA AS BINARY) LIMIT 1) AS picked"
    " ON CAST(c.TABLE_SCHEMA AS BINARY) = picked.schema_name"
    " WHERE c.TABLE_NAME = ? ORDER BY c.ORDINAL_POSITION ";
// With a database in the settings, only its table: a name also present elsewhere (the
// server's own mysql.user, say) must not add its columns. The server names the database
// the connection uses itself; a name sent as a parameter would be read in the character
// set of SET NAMES, not in the one the handshake used to choose the database.
inline constexpr std::string_view kColumnQueryOneDatabase =
    " SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? AND TABLE_SCHEMA = DATABASE()"
    " ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

// What the server holds for the names of a run.
struct TablesRead {
    // The names with columns, in the order of the names; a name given twice is here twice.
    Catalogue found;
    // The names that matched no table the account may see (the server gives no column for
    // either), in the order of the names, each once.
    std::vector<std::string> unmatched;
};

// Opens one handle on the client for the data source of the settings and reads the columns
// of every named table. A failure ends the conversation and drops what was read; its error
// text is the one line the run reports for it, its cause the access layer's words and
// where they were met (the address tried, or the table). Each name read is told to
// progress, when given.
tool::Expected<TablesRead> readCatalogue(sqldb::Client& client, const Settings& settings,
                                         const std::vector<std::string_view>& tableNames,
                                         const ProgressReport& progress = {});

}  // namespace create_project
