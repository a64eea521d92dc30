#pragma once
// The account's own grants, read once per run, which spare the check that the account may
// read every column of a table wherever the server's rules make the answer certain.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sqldb/db.hpp"

namespace create_project {

// One statement, its rows: the kind, then up to three values.
//   "server", whether it is MariaDB ("1"), its @@character_set_client, DATABASE() as bytes
//   "global"                            a global SELECT
//   "database", the database as granted  a database-level SELECT, as the grant is written
//   "table", database, table (as bytes)  a table-level SELECT
// Only the account's own grants count: the information schema writes the account as
// 'user'@'host', matched byte for byte (user names tell letter case apart, and an account
// that may read the grant tables sees every account's grants). A grant through a role or
// PUBLIC names another grantee; it only ever adds privileges, and its tables are left to
// the server's own check. Names are read as bytes, as the information schema holds them:
// the connection's character set need not spell them.
inline constexpr std::string_view kOwnGrantsQuery =
    " SELECT g.kind, g.a, g.b, NULL FROM (SELECT 'global' AS kind, GRANTEE, PRIVILEGE_TYPE,"
    " NULL AS a, NULL AS b FROM information_schema.USER_PRIVILEGES UNION ALL"
    " SELECT 'database', GRANTEE, PRIVILEGE_TYPE, CAST(TABLE_SCHEMA AS BINARY), NULL"
    " FROM information_schema.SCHEMA_PRIVILEGES UNION ALL"
    " SELECT 'table', GRANTEE, PRIVILEGE_TYPE, CAST(TABLE_SCHEMA AS BINARY),"
    " CAST(TABLE_NAME AS BINARY) FROM information_schema.TABLE_PRIVILEGES) AS g"
    " WHERE g.PRIVILEGE_TYPE = 'SELECT' AND CAST(g.GRANTEE AS BINARY) = CAST(CONCAT(''''"
    ", LEFT(CURRENT_USER(), CHAR_LENGTH(CURRENT_USER())"
    " - CHAR_LENGTH(SUBSTRING_INDEX(CURRENT_USER(), '@', -1)) - 1), '''@''',"
    " SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''') AS BINARY) UNION ALL"
    " SELECT 'server', VERSION() LIKE '%MariaDB%', @@character_set_client,"
    " CAST(DATABASE() AS BINARY) ";

// MySQL 8 can take a global privilege back for one database (partial revokes); asked only
// of a server that is not MariaDB and only when the account holds a global SELECT.
inline constexpr std::string_view kPartialRevokesQuery = " SELECT @@GLOBAL.partial_revokes ";

// A database as a database-level grant writes it, read as the server reads it: the name
// itself when it is one (no unescaped "_" or "%", "\_" and "\%" standing for the
// characters), nullopt for a pattern. Of the database rows that match a database the
// server applies only the first in its order, an exact name before any pattern, so only an
// exact row is sure to be the one that applies. A backslash before any other character is
// taken for a pattern too: the answer is then only left to the server.
std::optional<std::string> exactDatabaseName(std::string_view granted);

// What the grants make certain, and what the run needs to know of the server.
struct OwnGrants {
    bool mariadb = false;
    bool globalSelect = false;
    std::string clientCharset;  // @@character_set_client
    std::string database;       // the connection's, as bytes; empty for none
    // The databases of the exact database-level SELECT rows.
    std::vector<std::string> exactDatabases;
    // The table-level SELECT grants, each as its database, a NUL and its table (as bytes):
    // one string apiece, as an account may hold thousands.
    std::unordered_set<std::string> tableSelect;
    // Set by the reader once it knows: the global or the database grant covers every table.
    bool everyTable = false;
};

// Takes one row of kOwnGrantsQuery into the grants.
void addOwnGrant(OwnGrants& grants, const sqldb::Row& row);

// The grants from all the rows of kOwnGrantsQuery.
OwnGrants ownGrantsOf(const std::vector<sqldb::Row>& rows);

// Whether an exact database-level SELECT names the connection's database.
bool databaseSelectCovers(const OwnGrants& grants);

// Whether a global SELECT covers every table: nothing on MariaDB narrows it, and on MySQL
// only partial revokes do (partialRevokes: the value of the variable, nullopt when the
// server has none, as before MySQL 8.0.16).
bool globalSelectCovers(const OwnGrants& grants, const std::optional<std::string>& partialRevokes);

// Whether the grants let the account read every column of the table (database and table as
// bytes, as the column query found them), without asking the server. A table-level SELECT
// covers every column; the names are compared byte for byte, which the server's own
// comparison (by letter case only where the file system or lower_case_table_names says so)
// never contradicts: a pair it would also match is only left to its check.
bool grantsCover(const OwnGrants& grants, std::string_view database, std::string_view table);

}  // namespace create_project
