// The floor of a catalogue run: the conversation that create_project has with the server
// for "-table t1,t2,..." (the account's own grants, then per table its columns, then the
// check that every column may be read of each table those grants do not cover), done with
// Connector/C alone and writing nothing. It is measured against MariaDB, where a global
// SELECT needs no further question; the question of partial revokes that the command asks
// a MySQL server is left out. Whatever
// create_project spends beyond this program's time is its own.
//
//   cp_floor HOST PORT USER PASSWORD DBNAME CHARSET TABLES [WRITES [plain]]
//
// TABLES is the comma-separated list as create_project gets it; an empty DBNAME means no
// default database (and the column query without the database condition). Exit status 0
// when every table was read, 1 otherwise (the reason on standard error).
//
// WRITES, when given, names a file of lines "table<TAB>path<TAB>size": after a listed
// table's rows are read, the floor writes size bytes to path as create_project puts a model
// in place, without rendering: to a new temporary file in the same directory (exclusive
// create, write, close), then renamed onto path. It is the floor of a run that writes those
// files: all of them into an empty directory for a first run, a few existing ones for a
// rerun after a schema change. With "plain" after WRITES the files are written in place
// instead (open with create and truncate, write, close), the cheapest write there is, for
// comparison.
#include <mysql.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The column queries, the wait limits and the list splitting, those of the command.
#include "create_project/catalogue.hpp"
#include "create_project/own_grants.hpp"
#include "sqldb/mysql_client.hpp"
#include "tool/split.hpp"

namespace {

// The authentication methods that never send the password in clear.
constexpr const char* kAllowedAuth = "mysql_native_password,caching_sha2_password,sha256_password";
constexpr unsigned long kMaxPacket = 4UL * 1024 * 1024;

int fail(MYSQL* mysql, const char* step) {
    std::fprintf(stderr, "cp_floor: %s: %s\n", step, mysql_error(mysql));
    return 1;
}

int failStmt(MYSQL_STMT* stmt, const char* step) {
    std::fprintf(stderr, "cp_floor: %s: %s\n", step, mysql_stmt_error(stmt));
    mysql_stmt_close(stmt);
    return 1;
}

// One result column read into a buffer that grows when a value does not fit.
struct Column {
    std::vector<char> buffer = std::vector<char>(256);
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

// The result columns of a column query: three, then the database and the table.
constexpr unsigned kResultColumns = 5;

// Prepare, execute with the name, read every row, close; whether there was a row into
// found, and the database and table the columns came from.
int readTable(MYSQL* mysql, std::string_view query, std::string_view name, bool& found,
              std::string& database, std::string& table) {
    MYSQL_STMT* stmt = mysql_stmt_init(mysql);
    if (stmt == nullptr) {
        return fail(mysql, "stmt_init");
    }
    if (mysql_stmt_prepare(stmt, query.data(), query.size()) != 0) {
        return failStmt(stmt, "prepare");
    }
    // The name for each "?" of the query.
    MYSQL_BIND params[2];
    std::memset(params, 0, sizeof params);
    unsigned long length = name.size();
    for (MYSQL_BIND& param : params) {
        param.buffer_type = MYSQL_TYPE_STRING;
        param.buffer = const_cast<char*>(name.data());
        param.buffer_length = length;
        param.length = &length;
    }
    if (mysql_stmt_param_count(stmt) > std::size(params)) {
        return failStmt(stmt, "param_count");
    }
    if (mysql_stmt_bind_param(stmt, params) != 0 || mysql_stmt_execute(stmt) != 0) {
        return failStmt(stmt, "execute");
    }
    Column columns[kResultColumns];
    MYSQL_BIND results[kResultColumns];
    std::memset(results, 0, sizeof results);
    const unsigned fields = std::min(mysql_stmt_field_count(stmt), kResultColumns);
    for (unsigned i = 0; i < kResultColumns; ++i) {
        results[i].buffer_type = MYSQL_TYPE_STRING;
        results[i].buffer = columns[i].buffer.data();
        results[i].buffer_length = columns[i].buffer.size();
        results[i].length = &columns[i].length;
        results[i].is_null = &columns[i].isNull;
        results[i].error = &columns[i].truncated;
    }
    if (mysql_stmt_bind_result(stmt, results) != 0) {
        return failStmt(stmt, "bind_result");
    }
    found = false;
    database.clear();
    table.clear();
    for (bool first = true;; first = false) {
        const int status = mysql_stmt_fetch(stmt);
        if (status == MYSQL_NO_DATA) {
            break;
        }
        if (status == 1) {
            return failStmt(stmt, "fetch");
        }
        if (status == MYSQL_DATA_TRUNCATED) {
            for (unsigned i = 0; i < fields; ++i) {
                Column& c = columns[i];
                if (c.truncated == 0) {
                    continue;
                }
                c.buffer.resize(c.length);
                MYSQL_BIND whole;
                std::memset(&whole, 0, sizeof whole);
                whole.buffer_type = MYSQL_TYPE_STRING;
                whole.buffer = c.buffer.data();
                whole.buffer_length = c.buffer.size();
                whole.length = &c.length;
                if (mysql_stmt_fetch_column(stmt, &whole, i, 0) != 0) {
                    return failStmt(stmt, "fetch_column");
                }
                results[i].buffer = c.buffer.data();
                results[i].buffer_length = c.buffer.size();
                if (mysql_stmt_bind_result(stmt, results) != 0) {
                    return failStmt(stmt, "bind_result");
                }
            }
        }
        found = true;
        if (first && fields == kResultColumns) {
            database.assign(columns[3].buffer.data(), columns[3].length);
            table.assign(columns[4].buffer.data(), columns[4].length);
        }
    }
    mysql_stmt_free_result(stmt);
    mysql_stmt_close(stmt);
    return 0;
}

// The account's own grants (the command's query of them, every row); false on a failure.
bool readOwnGrants(MYSQL* mysql, create_project::OwnGrants& grants) {
    MYSQL_STMT* stmt = mysql_stmt_init(mysql);
    if (stmt == nullptr) {
        fail(mysql, "stmt_init");
        return false;
    }
    const std::string_view query = create_project::kOwnGrantsQuery;
    if (mysql_stmt_prepare(stmt, query.data(), query.size()) != 0 ||
        mysql_stmt_execute(stmt) != 0) {
        failStmt(stmt, "own grants");
        return false;
    }
    constexpr unsigned kGrantColumns = 4;
    char values[kGrantColumns][256];
    unsigned long lengths[kGrantColumns] = {};
    my_bool nulls[kGrantColumns] = {};
    MYSQL_BIND results[kGrantColumns];
    std::memset(results, 0, sizeof results);
    for (unsigned i = 0; i < kGrantColumns; ++i) {
        results[i].buffer_type = MYSQL_TYPE_STRING;
        results[i].buffer = values[i];
        results[i].buffer_length = sizeof values[i];
        results[i].length = &lengths[i];
        results[i].is_null = &nulls[i];
    }
    if (mysql_stmt_bind_result(stmt, results) != 0) {
        failStmt(stmt, "own grants");
        return false;
    }
    sqldb::Row row;
    for (int status = mysql_stmt_fetch(stmt); status != MYSQL_NO_DATA;
         status = mysql_stmt_fetch(stmt)) {
        if (status == 1) {
            failStmt(stmt, "own grants");
            return false;
        }
        row.clear();
        for (unsigned i = 0; i < kGrantColumns; ++i) {
            if (nulls[i] != 0) {
                row.emplace_back();
            } else {
                row.emplace_back(std::string(values[i], std::min<unsigned long>(lengths[i], 256)));
            }
        }
        create_project::addOwnGrant(grants, row);
    }
    mysql_stmt_free_result(stmt);
    mysql_stmt_close(stmt);
    grants.everyTable =
        create_project::databaseSelectCovers(grants) || (grants.globalSelect && grants.mariadb);
    return true;
}

// The check that the account may read every column of the tables of one batch: prepared
// and closed. The benchmark's accounts may read every table, so no batch is refused and
// none is halved.
int checkEveryColumn(MYSQL* mysql, const std::vector<std::string>& checks) {
    MYSQL_STMT* stmt = mysql_stmt_init(mysql);
    if (stmt == nullptr) {
        return fail(mysql, "stmt_init");
    }
    const std::string query = create_project::batchedColumnQuery(checks);
    if (mysql_stmt_prepare(stmt, query.data(), query.size()) != 0) {
        return failStmt(stmt, "check");
    }
    mysql_stmt_close(stmt);
    return 0;
}

// Where and how much to write after each listed table.
struct Write {
    std::string path;
    std::size_t size = 0;
};
using Writes = std::unordered_map<std::string, Write>;

bool readWrites(const char* file, Writes& writes) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cp_floor: cannot read %s\n", file);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) {
            std::fprintf(stderr, "cp_floor: bad line in %s: %s\n", file, line.c_str());
            return false;
        }
        writes[line.substr(0, tab1)] = {line.substr(tab1 + 1, tab2 - tab1 - 1),
                                        std::stoul(line.substr(tab2 + 1))};
    }
    return true;
}

// How a listed file is written.
enum class WriteMode { ThroughRename, InPlace };

// size bytes to fd, then closed; false (with the reason on standard error) on a failure.
bool fill(int fd, const std::string& path, std::size_t size) {
    static const std::string bytes(1 << 16, 'x');
    for (std::size_t left = size; left > 0;) {
        const ssize_t n = ::write(fd, bytes.data(), std::min(left, bytes.size()));
        if (n <= 0) {
            std::perror(path.c_str());
            ::close(fd);
            return false;
        }
        left -= static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

bool writeFile(const Write& w, WriteMode mode) {
    if (mode == WriteMode::InPlace) {
        const int fd = ::open(w.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            std::perror(w.path.c_str());
            return false;
        }
        return fill(fd, w.path, w.size);
    }
    const std::string temporary = w.path.substr(0, w.path.rfind('/') + 1) + ".cp_floor-temporary";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::perror(temporary.c_str());
        return false;
    }
    if (!fill(fd, temporary, w.size) || ::rename(temporary.c_str(), w.path.c_str()) != 0) {
        std::perror(w.path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8 || argc > 10 || (argc == 10 && std::string_view(argv[9]) != "plain")) {
        std::fprintf(stderr,
                     "usage: cp_floor HOST PORT USER PASSWORD DBNAME CHARSET TABLES "
                     "[WRITES [plain]]\n");
        return 2;
    }
    Writes writes;
    if (argc >= 9 && !readWrites(argv[8], writes)) {
        return 2;
    }
    const WriteMode mode = argc == 10 ? WriteMode::InPlace : WriteMode::ThroughRename;
    const char* host = argv[1];
    const unsigned port = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::string_view dbName = argv[5];
    const char* charset = argv[6];

    mysql_library_init(0, nullptr, nullptr);
    MYSQL* mysql = mysql_init(nullptr);
    if (mysql == nullptr) {
        std::fprintf(stderr, "cp_floor: mysql_init failed\n");
        return 1;
    }
    // The options of create_project's client: TCP, collation 33, restricted
    // authentication, 4 MiB packets, no local files, no reconnect, its wait limits, no TLS.
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    const unsigned zero = 0;
    const my_bool noReconnect = 0;
    const auto connectLimit = static_cast<unsigned>(sqldb::kServerWaits.connect.count());
    const auto readLimit = static_cast<unsigned>(sqldb::kServerWaits.read.count());
    const auto writeLimit = static_cast<unsigned>(sqldb::kServerWaits.write.count());
    mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8");
    mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, kAllowedAuth);
    mysql_optionsv(mysql, MYSQL_OPT_MAX_ALLOWED_PACKET, &kMaxPacket);
    mysql_optionsv(mysql, MYSQL_OPT_LOCAL_INFILE, &zero);
    mysql_optionsv(mysql, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectLimit);
    mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &readLimit);
    mysql_optionsv(mysql, MYSQL_OPT_WRITE_TIMEOUT, &writeLimit);
    if (mysql_real_connect(mysql, host, argv[3], argv[4], dbName.empty() ? nullptr : argv[5], port,
                           nullptr, 0) == nullptr) {
        return fail(mysql, "connect");
    }
    const std::string setNames = std::string("SET NAMES ") + charset;
    if (mysql_real_query(mysql, setNames.data(), setNames.size()) != 0) {
        return fail(mysql, "SET NAMES");
    }
    create_project::OwnGrants grants;
    if (!readOwnGrants(mysql, grants)) {
        mysql_close(mysql);
        return 1;
    }
    const std::string_view query = dbName.empty() ? create_project::kColumnQueryAnyDatabase
                                                  : create_project::kColumnQueryOneDatabase;
    std::string database;
    std::string table;
    std::vector<std::pair<std::string, std::string>> toCheck;  // each table once
    for (const std::string_view name : tool::SplitAtCommas(argv[7])) {
        bool found = false;
        if (readTable(mysql, query, name, found, database, table) != 0) {
            mysql_close(mysql);
            return 1;
        }
        if (found && !create_project::grantsCover(grants, database, table) &&
            std::find(toCheck.begin(), toCheck.end(), std::pair(database, table)) ==
                toCheck.end()) {
            toCheck.emplace_back(database, table);
        }
        const auto write = writes.find(std::string(name));
        if (write != writes.end() && !writeFile(write->second, mode)) {
            mysql_close(mysql);
            return 1;
        }
    }
    // The command sends its checks in UTF-8; the benchmark's connections are.
    // In batches bounded as the command bounds them.
    std::vector<std::string> checks;
    for (const auto& [checkDatabase, checkTable] : toCheck) {
        checks.push_back(create_project::everyColumnQuery(checkDatabase, checkTable));
    }
    for (std::size_t first = 0; first < checks.size();) {
        const std::size_t end = create_project::batchEnd(checks, first);
        if (checkEveryColumn(mysql, std::vector<std::string>(
                                        checks.begin() + static_cast<std::ptrdiff_t>(first),
                                        checks.begin() + static_cast<std::ptrdiff_t>(end))) != 0) {
            mysql_close(mysql);
            return 1;
        }
        first = end;
    }
    mysql_close(mysql);
    return 0;
}
