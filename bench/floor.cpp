// The floor of a catalogue run: the conversation that create_project has with the server
// for "-table t1,t2,...", done with Connector/C alone and writing nothing. Whatever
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

// Prepare, execute with the name, read every row, close.
int readTable(MYSQL* mysql, std::string_view query, std::string_view name) {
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
    Column columns[3];
    MYSQL_BIND results[3];
    std::memset(results, 0, sizeof results);
    for (int i = 0; i < 3; ++i) {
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
    for (;;) {
        const int status = mysql_stmt_fetch(stmt);
        if (status == MYSQL_NO_DATA) {
            break;
        }
        if (status == 1) {
            return failStmt(stmt, "fetch");
        }
        if (status == MYSQL_DATA_TRUNCATED) {
            for (unsigned i = 0; i < 3; ++i) {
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
    }
    mysql_stmt_free_result(stmt);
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
    const std::string_view query = dbName.empty() ? create_project::kColumnQueryAnyDatabase
                                                  : create_project::kColumnQueryOneDatabase;
    for (const std::string_view name : tool::SplitAtCommas(argv[7])) {
        if (readTable(mysql, query, name) != 0) {
            mysql_close(mysql);
            return 1;
        }
        const auto write = writes.find(std::string(name));
        if (write != writes.end() && !writeFile(write->second, mode)) {
            mysql_close(mysql);
            return 1;
        }
    }
    mysql_close(mysql);
    return 0;
}
