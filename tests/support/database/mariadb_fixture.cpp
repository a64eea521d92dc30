/*
 * Finds a test server through its env file and runs SQL on it by starting the command-line client
 * as a child process. The env file becomes a MariaDb value, whose client words are the start of
 * every command line. runSql does the work and returns the raw result; sql turns a non-zero status
 * into an exception, and sqlProblem turns that exception into text.
 */
#include "support/mariadb_fixture.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/loopback.hpp"
#include "support/scratch_dir.hpp"

namespace support {
namespace {

// NAME=value lines, a value in double quotes unquoted (the file is shell-sourceable).
std::map<std::string, std::string> envValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may hold more of them: A="x=y" gives x=y
        // under A.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string value = line.substr(equals + 1);
        // The size check leaves a lone quote alone, as it would count as both the front and the
        // back one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // When a name comes twice, the last line wins.
        values[line.substr(0, equals)] = value;
    }
    return values;
}

std::optional<MariaDb> loadFixture() {
    const char* path = std::getenv("CP_MARIADB_ENV");
    // An empty variable counts as not set.
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return readMariaDbEnv(path);
}

}  // namespace

MariaDb readMariaDbEnv(const std::string& envFile) {
    const std::optional<std::string> text = support::readFile(envFile);
    if (!text) {
        throw std::runtime_error("cannot read the MariaDB fixture's env file " + envFile);
    }
    // Looking up an absent name below yields an empty string. A missing port or client is then
    // caught by the check at the end, while a missing user or password stays empty.
    std::map<std::string, std::string> values = envValues(*text);
    // The fixture keeps the client's paths free of blanks, so words split at blanks.
    MariaDb server{values["MARIADB_PORT"], values["MARIADB_USER"], values["MARIADB_PASSWORD"], {}};
    std::istringstream words(values["MARIADB_CLIENT"]);
    for (std::string word; words >> word;) {
        server.client.push_back(word);
    }
    if (server.port.empty() || server.client.empty()) {
        throw std::runtime_error("incomplete MariaDB env file " + envFile);
    }
    return server;
}

const std::optional<MariaDb>& fixtureMariaDb() {
    // Initialised on the first call. If loading throws, nothing is stored and the next call tries
    // again.
    static const std::optional<MariaDb> loaded = loadFixture();
    return loaded;
}

const MariaDb& requireFixtureMariaDb() {
    if (!fixtureMariaDb()) {
        throw std::runtime_error("CP_MARIADB_ENV is not set: run these tests through ctest");
    }
    return *fixtureMariaDb();
}

e2e::Result runSql(const MariaDb& server, std::string_view statements,
                   const std::string& database) {
    // Through standard input, as a file of statements: schemas run to hundreds of KiB.
    const ScratchDir scratch("cp-sql");
    const std::string input = scratch.at("statements.sql");
    support::writeFile(input, statements);
    std::vector<std::string> args = server.client;
    // The options follow the client's own words, and the database comes last as the client's
    // positional argument.
    args.insert(args.end(), {"--batch", "--skip-column-names", "--raw"});
    if (!database.empty()) {
        args.push_back(database);
    }
    e2e::RunOptions options;
    options.cwd = "/";
    options.input = input;
    options.timeout = std::chrono::seconds(120);
    // runProgram returns only after the client has ended, so the scratch directory with the input
    // outlives its reader.
    return e2e::runProgram(args[0], args, options);
}

std::string sql(std::string_view statements, const std::string& database) {
    const e2e::Result result = runSql(requireFixtureMariaDb(), statements, database);
    if (result.status != 0) {
        throw std::runtime_error("mariadb client failed (status " + std::to_string(result.status) +
                                 "): " + result.err);
    }
    return result.out;
}

std::string sqlProblem(std::string_view statements) {
    try {
        sql(statements);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

int closedPort() {
    const LoopbackSocket bound = bindLoopback();
    ::close(bound.fd);  // bound, never listening: connecting to it is refused
    return bound.port;
}

long globalStatus(const MariaDb& server, const std::string& name) {
    const e2e::Result r = runSql(server, "SHOW GLOBAL STATUS LIKE '" + name + "';\n");
    // The row is name, tab, value: for "Questions", a tab, then "42", the result is 42, and stol
    // stops at the line end. A failed client that prints no row leaves no tab, hence -1.
    const std::size_t tab = r.out.find('\t');
    return tab == std::string::npos ? -1 : std::stol(r.out.substr(tab + 1));
}

}  // namespace support
