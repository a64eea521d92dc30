#pragma once
// The private MariaDB servers of the tests (tests/mariadb/fixture): where one listens, as
// the env file written by "fixture start" says, and SQL run on it as root.
//
// The CTest fixture "mariadb" starts one server for all tests and names its env file in
// CP_MARIADB_ENV; a test that kills a server starts one of its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/checkout.hpp"

namespace support {

struct MariaDb {
    std::string port;                 // on 127.0.0.1
    std::string user;                 // the test account, with all privileges
    std::string password;             // its password
    std::vector<std::string> client;  // the root client command, word by word
};

// Reads an env file written by "fixture start"; throws std::runtime_error when it cannot
// be read or lacks the port or the client.
MariaDb readMariaDbEnv(const std::string& envFile);

// The fixture's server; nullopt when CP_MARIADB_ENV is not set (the test runs outside
// CTest). Read once per process.
const std::optional<MariaDb>& fixtureMariaDb();

// The same for tests that cannot do without it: throws std::runtime_error outside CTest.
const MariaDb& requireFixtureMariaDb();

// Runs the statements through the server's root client (on database when one is named):
// the rows come back on standard output, tab-separated, one line each, no header, values
// unescaped.
e2e::Result runSql(const MariaDb& server, std::string_view statements,
                   const std::string& database = "");

// runSql on the fixture's server, for statements that must work: the output, or
// std::runtime_error with the client's message.
std::string sql(std::string_view statements, const std::string& database = "");

// sql for statements a test file loads once for its tests (a schema, accounts): "" when
// they worked, else why not, which each test then shows as its failure. A failure in
// SetUpTestSuite would only show the tests as skipped.
std::string sqlProblem(std::string_view statements);

// A 127.0.0.1 port on which nothing listens (just released by the system).
int closedPort();

// A counter of the server's global status (SHOW GLOBAL STATUS); every session adds to it,
// other tests' too. -1 when the server does not answer with one.
long globalStatus(const MariaDb& server, const std::string& name);

}  // namespace support
