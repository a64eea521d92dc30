// The MySQL client of the database access layer, on MariaDB Connector/C: the library
// speaks the protocol, this file only configures it and maps its calls to the layer.
#include "sqldb/mysql_client.hpp"

#include <errmsg.h>
#include <fcntl.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sqldb {

namespace {

// The only methods whose proof never carries the password in clear over plain TCP
// (caching_sha2_password and sha256_password encrypt it with the server's RSA key, which
// Connector/C asks the server for when no key file is configured).
constexpr const char* kAllowedAuthentication =
    "mysql_native_password,caching_sha2_password,sha256_password";
constexpr unsigned long kLargestPacket = 4194304;
// The handshake's character set: Connector/C announces its collation utf8_general_ci (33).
constexpr const char* kHandshakeCharset = "utf8";
// A first buffer per result column; longer values are fetched in full and widen it.
constexpr unsigned long kFirstBufferSize = 256;

void releaseLibrary() {
    mysql_library_end();
}

// Connector/C keeps some process-wide state; freed at exit so that leak checkers stay quiet.
void initLibraryOnce() {
    static const bool initialised = [] {
        mysql_library_init(0, nullptr, nullptr);
        std::atexit(releaseLibrary);
        return true;
    }();
    (void)initialised;
}

// Only a bare character set name may follow "SET NAMES ": anything else could carry SQL.
bool plainCharsetName(std::string_view entry) {
    return !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// Whether Connector/C would send the names and the password exactly as given: C strings end
// at a NUL, an empty user name becomes the process's login name ("root" for root), and longer
// names are cut to its buffers. Sent changed, they could log in to an account or database
// that the settings never named.
bool sentAsGiven(const Endpoint& endpoint) {
    return endpoint.user.size() <= USERNAME_LENGTH && endpoint.database.size() <= NAME_LEN &&
           !hasNul(endpoint.user) && !hasNul(endpoint.password) && !hasNul(endpoint.host) &&
           !hasNul(endpoint.database);
}

// "host:port" as connected to, the host in brackets when it holds ":".
std::string addressOf(const Endpoint& endpoint) {
    const std::string port = std::to_string(endpoint.port);
    if (endpoint.host.find(':') != std::string::npos) {
        return "[" + endpoint.host + "]:" + port;
    }
    return endpoint.host + ":" + port;
}

using Clock = std::chrono::steady_clock;

// The library's or the server's words for a failed call, with the error number; when the
// call lasted its whole limit, also that the server sent nothing for that long (Connector/C
// reports a wait that reached its limit as a lost connection, like a closed one).
std::string inTheirWords(const char* words, unsigned number, Clock::time_point started,
                         std::chrono::seconds limit) {
    std::string text = words != nullptr && *words != '\0' ? words : "no message";
    if (number != 0) {
        text += " (error " + std::to_string(number) + ")";
    }
    if (number == CR_SERVER_LOST && Clock::now() - started >= limit) {
        text += ": nothing came from the server for " + std::to_string(limit.count()) + " s";
    }
    return text;
}

std::string connectionError(MYSQL* mysql, Clock::time_point started, std::chrono::seconds limit) {
    return inTheirWords(mysql_error(mysql), mysql_errno(mysql), started, limit);
}

std::string statementError(MYSQL_STMT* stmt, Clock::time_point started,
                           std::chrono::seconds limit) {
    return inTheirWords(mysql_stmt_error(stmt), mysql_stmt_errno(stmt), started, limit);
}

// The system's error for one TCP connect to host and port that waits at most limit: 0 when
// it connects, ETIMEDOUT when nothing answers in time. Connector/C connects without
// blocking and reports the "in progress" number of that connect (EINPROGRESS, 115 on
// Linux), not why it failed; asked again, the system tells the refusal or the unreachable
// network that the user must act on.
int tcpConnectError(const std::string& host, std::uint16_t port, std::chrono::seconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
        found == nullptr) {
        return 0;  // the library's words for a name that does not resolve stand as they are
    }
    int error = 0;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                at->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        error = 0;
        if (::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            error = errno;
        }
        if (error == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            const int ready = ::poll(&waiting, 1, static_cast<int>(limit.count() * 1000));
            socklen_t size = sizeof error;
            if (ready <= 0) {
                error = ETIMEDOUT;
            } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                error = errno;
            }
        }
        ::close(fd);
        if (error == 0) {
            break;
        }
    }
    freeaddrinfo(found);
    return error;
}

// The library's words for a TCP connect that failed, "Can't connect to server on 'host'
// (115)", with the system's words for why in place of the number in parentheses.
std::string withTheSystemsWords(std::string words, int systemError) {
    if (systemError == 0) {
        return words;
    }
    if (const std::size_t open = words.rfind(" (");
        open != std::string::npos && words.back() == ')') {
        words.erase(open);
    }
    std::string why = std::strerror(systemError);
    if (!why.empty()) {
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    }
    return words + ": " + why;
}

// The library's words for a host name that did not resolve, "Unknown server host 'h'
// (-2)", with the resolver's words in place of its code.
std::string withTheResolversWords(std::string words) {
    const std::size_t open = words.rfind(" (");
    if (open == std::string::npos || words.back() != ')') {
        return words;
    }
    const std::string code = words.substr(open + 2, words.size() - open - 3);
    char* end = nullptr;
    const long value = std::strtol(code.c_str(), &end, 10);
    if (code.empty() || *end != '\0' || value >= 0) {
        return words;
    }
    words.erase(open);
    std::string why = gai_strerror(static_cast<int>(value));
    if (!why.empty()) {
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    }
    return words + ": " + why;
}

// One blocking call's wait, told to the watcher of the waits, if any, for as long as it
// lasts.
class Waiting {
  public:
    Waiting(const ServerWaits& waits, std::chrono::seconds limit) : watcher_(waits.watcher) {
        if (watcher_ != nullptr) {
            watcher_->WaitBegins(limit);
        }
    }
    ~Waiting() {
        if (watcher_ != nullptr) {
            watcher_->WaitEnds();
        }
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

  private:
    WaitWatcher* watcher_;
};

// One connection, shared by the handle and everything prepared on it.
struct Connection {
    MYSQL* mysql = nullptr;
    ServerWaits waits;

    explicit Connection(const ServerWaits& limits) : waits(limits) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    // COM_QUIT when connected; statements still prepared on it become unusable.
    void close() {
        if (mysql != nullptr) {
            mysql_close(mysql);
            mysql = nullptr;
        }
    }
};

// Connector/C takes each limit in whole seconds, 0 meaning none.
unsigned seconds(std::chrono::seconds limit) {
    return static_cast<unsigned>(limit.count());
}

// Sets up a fresh MYSQL with the options every connection uses; nullptr on failure.
// Connector/C applies the connect limit to each TCP connect and to every wait of the
// handshake, then the read and write limits to every wait after it; a wait that reaches its
// limit fails the call and breaks the connection, and nothing retries it.
MYSQL* configuredClient(const ServerWaits& waits) {
    initLibraryOnce();
    MYSQL* mysql = mysql_init(nullptr);
    if (mysql == nullptr) {
        return nullptr;
    }
    const unsigned protocol = MYSQL_PROTOCOL_TCP;  // "localhost" too goes over TCP
    const unsigned noLocalFiles = 0;               // a server may not ask for client files
    const my_bool noReconnect = 0;
    const unsigned connectLimit = seconds(waits.connect);
    const unsigned readLimit = seconds(waits.read);
    const unsigned writeLimit = seconds(waits.write);
    const bool configured =
        mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, kHandshakeCharset) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol) == 0 &&
        mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, kAllowedAuthentication) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_MAX_ALLOWED_PACKET, &kLargestPacket) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_RECONNECT, &noReconnect) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectLimit) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &readLimit) == 0 &&
        mysql_optionsv(mysql, MYSQL_OPT_WRITE_TIMEOUT, &writeLimit) == 0;
    // TLS stays off: no TLS option is ever set, and a library that would start it on its
    // own is refused here rather than trusted with the password.
    if (!configured || mysql->options.use_ssl) {
        mysql_close(mysql);
        return nullptr;
    }
    return mysql;
}

// The conversation keeps the connection alive as the Go driver the settings were written
// for does, so that a connection idle in a firewall or NAT table is not dropped unseen and a
// vanished peer is noticed by the system. It bounds no wait of a run (the system sends its
// first probe after two hours of silence; the wait limits do that). Connector/C switches it
// on itself; made sure of here.
bool keepAlive(MYSQL* mysql) {
    const my_socket socket = mysql_get_socket(mysql);
    int on = 0;
    socklen_t size = sizeof on;
    if (getsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, &size) == 0 && on != 0) {
        return true;
    }
    on = 1;
    return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
}

// Sends "SET NAMES <entry>" for each entry of the list until the server accepts one;
// otherwise an error with the server's words for the last entry it refused. A connection
// that fails on the way (the library's own errors) ends the list there.
tool::Expected<void> setNames(MYSQL* mysql, const std::vector<std::string>& charsets,
                              const ServerWaits& waits) {
    std::string lastRefusal;
    unsigned lastNumber = 0;
    for (const std::string& entry : charsets) {
        if (!plainCharsetName(entry)) {
            continue;
        }
        const std::string query = "SET NAMES " + entry;
        const Clock::time_point started = Clock::now();
        if (const Waiting waiting(waits, waits.read);
            mysql_real_query(mysql, query.data(), query.size()) == 0) {
            return {};
        }
        lastRefusal = connectionError(mysql, started, waits.read);
        lastNumber = mysql_errno(mysql);
        if (lastNumber >= CR_MIN_ERROR) {
            tool::Error lost = tool::MakeError(query + ": " + lastRefusal);
            lost.number = lastNumber;
            return lost;
        }
    }
    if (std::all_of(charsets.begin(), charsets.end(),
                    [](const std::string& entry) { return entry.empty(); })) {
        return tool::MakeError("no character set was given");
    }
    if (lastRefusal.empty()) {
        // The usual mistake is a collation after the name ("utf8mb4 COLLATE utf8mb4_bin"):
        // an entry goes into the statement unquoted, so only a plain name is sent. Say what
        // passes, and where a collation goes instead.
        return tool::MakeError(
            "no character set of the list is a plain name (ASCII letters, digits and \"_\" "
            "only); a COLLATE clause belongs to the server's settings, not to Charset");
    }
    tool::Error refused =
        tool::MakeError("no character set of the list was accepted: " + lastRefusal);
    refused.number = lastNumber;
    return refused;
}

// Whether Connector/C may be given the endpoint at all; the error says why not.
tool::Expected<void> acceptedByTheLibrary(const Endpoint& endpoint) {
    if (endpoint.user.empty()) {
        // Connector/C would log in as the process's user.
        return tool::MakeError("the user name is empty");
    }
    if (!sentAsGiven(endpoint)) {
        return tool::MakeError(
            "the user, password, host or database would not reach the server as given");
    }
    // A "/" in the host would select a Connector/C connection plugin ("scheme://") instead
    // of a TCP address.
    if (endpoint.host.find('/') != std::string::npos) {
        return tool::MakeError("the host holds a \"/\"");
    }
    return {};
}

// The conversation up to the first statement; its errors name the address tried.
tool::Expected<std::shared_ptr<Connection>> connectTo(const Endpoint& endpoint,
                                                      const ServerWaits& waits) {
    auto connection = std::make_shared<Connection>(waits);
    connection->mysql = configuredClient(waits);
    if (connection->mysql == nullptr) {
        return tool::MakeError("the MySQL client could not be set up");
    }
    MYSQL* mysql = connection->mysql;
    const char* database = endpoint.database.empty() ? nullptr : endpoint.database.c_str();
    const Clock::time_point started = Clock::now();
    // The connection's destructor sends COM_QUIT when connected.
    if (const Waiting waiting(waits, waits.connect);
        mysql_real_connect(mysql, endpoint.host.c_str(), endpoint.user.c_str(),
                           endpoint.password.c_str(), database, endpoint.port, nullptr,
                           0) == nullptr) {
        const unsigned number = mysql_errno(mysql);
        std::string words = connectionError(mysql, started, waits.connect);
        const std::string library = mysql_error(mysql);
        if ((number == CR_CONNECTION_ERROR || number == CR_CONN_HOST_ERROR) && !library.empty()) {
            words = withTheSystemsWords(
                        library, tcpConnectError(endpoint.host, endpoint.port, waits.connect)) +
                    words.substr(library.size());
        } else if (number == CR_UNKNOWN_HOST && !library.empty()) {
            words = withTheResolversWords(library) + words.substr(library.size());
        }
        tool::Error failed = tool::MakeError(std::move(words));
        failed.number = number;
        return failed;
    }
    if (mysql_get_ssl_cipher(mysql) != nullptr) {
        return tool::MakeError("the connection uses TLS, which was never asked for");
    }
    if (!keepAlive(mysql)) {
        return tool::MakeError("TCP keep-alive could not be switched on");
    }
    TRY(setNames(mysql, endpoint.charsets, waits));
    return connection;
}

// A connection for the endpoint, or why none was made: the address tried and what went
// wrong there.
tool::Expected<std::shared_ptr<Connection>> connect(const Endpoint& endpoint,
                                                    const ServerWaits& waits) {
    const std::string tried = "connect to " + addressOf(endpoint);
    if (tool::Expected<void> accepted = acceptedByTheLibrary(endpoint); !accepted) {
        return tool::AddContext(std::move(accepted).error(), tried);
    }
    tool::Expected<std::shared_ptr<Connection>> connection = connectTo(endpoint, waits);
    if (!connection) {
        return tool::AddContext(std::move(connection).error(), tried);
    }
    return connection;
}

// A prepared statement, shared by its Statement and the result set it is reading.
struct Prepared {
    std::shared_ptr<Connection> connection;
    MYSQL_STMT* stmt = nullptr;
    bool rowsOpen = false;
    bool closeWanted = false;

    Prepared(std::shared_ptr<Connection> conn, MYSQL_STMT* s)
        : connection(std::move(conn)), stmt(s) {}
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { close(); }

    // COM_STMT_CLOSE while the connection lives; after the handle closed, only memory.
    void close() {
        if (stmt != nullptr) {
            mysql_stmt_close(stmt);
            stmt = nullptr;
        }
    }
};

class MysqlRows final : public Rows {
  public:
    MysqlRows(std::shared_ptr<Prepared> prepared, unsigned columns)
        : prepared_(std::move(prepared)),
          binds_(columns),
          lengths_(columns),
          nulls_(columns),
          buffers_(columns, std::string(kFirstBufferSize, '\0')),
          row_(columns) {
        prepared_->rowsOpen = true;
        open_ = bindAll();
        if (!open_) {
            fail(Clock::now());
        }
    }
    MysqlRows(const MysqlRows&) = delete;
    MysqlRows& operator=(const MysqlRows&) = delete;
    ~MysqlRows() override { Close(); }

    bool Next() override {
        if (!open_) {
            return false;
        }
        if (prepared_->connection->mysql == nullptr) {  // the handle was closed meanwhile
            finish();
            return false;
        }
        const Clock::time_point started = Clock::now();
        const int status = [this] {
            const Waiting waiting(prepared_->connection->waits, prepared_->connection->waits.read);
            return mysql_stmt_fetch(prepared_->stmt);
        }();
        if (status == MYSQL_NO_DATA) {
            finish();  // the end of the rows
            return false;
        }
        if (status != 0 && status != MYSQL_DATA_TRUNCATED) {
            fail(started);
            return false;
        }
        bool widened = false;
        for (unsigned i = 0; i < row_.size(); ++i) {
            if (nulls_[i]) {
                row_[i].reset();
            } else if (lengths_[i] <= buffers_[i].size()) {
                // Assigned into the value of the row before, whose room is reused: a row
                // then costs no allocation once the values have reached their size.
                if (row_[i]) {
                    row_[i]->assign(buffers_[i].data(), lengths_[i]);
                } else {
                    row_[i].emplace(buffers_[i].data(), lengths_[i]);
                }
            } else if (!fetchLong(i)) {
                fail(started);
                return false;
            } else {
                widened = true;
            }
        }
        if (widened && !bindAll()) {
            fail(started);
            return false;
        }
        return true;
    }

    const Row& Current() const override { return row_; }

    std::optional<tool::Error> Failure() const override { return failure_; }

    void Close() override {
        if (open_) {
            finish();
        }
    }

  private:
    bool bindAll() {
        for (unsigned i = 0; i < binds_.size(); ++i) {
            binds_[i] = MYSQL_BIND{};
            binds_[i].buffer_type = MYSQL_TYPE_STRING;
            binds_[i].buffer = buffers_[i].data();
            binds_[i].buffer_length = buffers_[i].size();
            binds_[i].length = &lengths_[i];
            binds_[i].is_null = &nulls_[i];
            // No error flag: Connector/C then keeps its own, and a value longer than its
            // buffer is told by its length, which fetchLong reads in full.
        }
        return binds_.empty() || mysql_stmt_bind_result(prepared_->stmt, binds_.data()) == 0;
    }

    // The rest of a value longer than its buffer; the buffer grows so that later rows of
    // similar length arrive in one piece.
    bool fetchLong(unsigned column) {
        const unsigned long length = lengths_[column];
        std::string& value = row_[column].emplace(length, '\0');
        unsigned long got = 0;
        MYSQL_BIND bind{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = value.data();
        bind.buffer_length = length;
        bind.length = &got;
        if (mysql_stmt_fetch_column(prepared_->stmt, &bind, column, 0) != 0) {
            return false;
        }
        value.resize(std::min(got, length));
        buffers_[column].assign(std::max<std::size_t>(length, 2 * buffers_[column].size()), '\0');
        return true;
    }

    // A read error ends the set; the library's words are taken before the set is freed.
    // Connector/C leaves some failures of a fetch (a connection cut in the rows) on the
    // connection rather than on the statement.
    void fail(Clock::time_point started) {
        MYSQL* mysql = prepared_->connection->mysql;
        const std::chrono::seconds limit = prepared_->connection->waits.read;
        failure_ = tool::MakeError(mysql_stmt_errno(prepared_->stmt) == 0 && mysql != nullptr
                                       ? connectionError(mysql, started, limit)
                                       : statementError(prepared_->stmt, started, limit));
        finish();
    }

    // The set is done: the statement may be closed and the connection serves again.
    void finish() {
        open_ = false;
        if (prepared_->stmt != nullptr && prepared_->connection->mysql != nullptr) {
            mysql_stmt_free_result(prepared_->stmt);
        }
        prepared_->rowsOpen = false;
        if (prepared_->closeWanted) {
            prepared_->close();
        }
    }

    std::shared_ptr<Prepared> prepared_;
    std::vector<MYSQL_BIND> binds_;
    std::vector<unsigned long> lengths_;
    std::vector<my_bool> nulls_;
    std::vector<std::string> buffers_;
    Row row_;
    bool open_ = false;
    std::optional<tool::Error> failure_;
};

class MysqlStatement final : public Statement {
  public:
    explicit MysqlStatement(std::shared_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {}
    MysqlStatement(const MysqlStatement&) = delete;
    MysqlStatement& operator=(const MysqlStatement&) = delete;
    ~MysqlStatement() override { Close(); }

    tool::Expected<std::unique_ptr<Rows>> Execute(
        const std::vector<std::string>& arguments) override {
        MYSQL_STMT* stmt = prepared_->stmt;
        if (stmt == nullptr || prepared_->connection->mysql == nullptr) {
            return tool::MakeError("the statement or its connection is closed");
        }
        if (prepared_->rowsOpen) {
            return tool::MakeError("the rows of the last execution are still being read");
        }
        if (mysql_stmt_param_count(stmt) != arguments.size()) {
            return tool::MakeError("the statement takes " +
                                   std::to_string(mysql_stmt_param_count(stmt)) + " arguments");
        }
        std::vector<MYSQL_BIND> params(arguments.size());
        std::vector<unsigned long> lengths(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            lengths[i] = arguments[i].size();
            params[i].buffer_type = MYSQL_TYPE_STRING;
            params[i].buffer = const_cast<char*>(arguments[i].data());
            params[i].buffer_length = lengths[i];
            params[i].length = &lengths[i];
        }
        const Clock::time_point started = Clock::now();
        if (const Waiting waiting(prepared_->connection->waits, prepared_->connection->waits.read);
            (!params.empty() && mysql_stmt_bind_param(stmt, params.data()) != 0) ||
            mysql_stmt_execute(stmt) != 0) {
            return tool::MakeError(
                statementError(stmt, started, prepared_->connection->waits.read));
        }
        return std::unique_ptr<Rows>(
            std::make_unique<MysqlRows>(prepared_, mysql_stmt_field_count(stmt)));
    }

    void Close() override {
        if (prepared_->rowsOpen) {
            prepared_->closeWanted = true;
        } else {
            prepared_->close();
        }
    }

  private:
    std::shared_ptr<Prepared> prepared_;
};

class MysqlHandle final : public Handle {
  public:
    MysqlHandle(Endpoint endpoint, const ServerWaits& waits)
        : endpoint_(std::move(endpoint)), waits_(waits) {}
    MysqlHandle(const MysqlHandle&) = delete;
    MysqlHandle& operator=(const MysqlHandle&) = delete;
    ~MysqlHandle() override { Close(); }

    tool::Expected<void> Connect() override {
        // One attempt per handle: a connection that failed, broke or was closed is not
        // replaced, so every later call fails as well.
        if (!attempted_) {
            attempted_ = true;
            tool::Expected<std::shared_ptr<Connection>> connected = connect(endpoint_, waits_);
            if (connected) {
                connection_ = std::move(*connected);
            } else {
                notConnected_ = connected.error().text;
                notConnectedNumber_ = connected.error().number;
            }
        }
        if (!connection_) {
            tool::Error failed = tool::MakeError(notConnected_);
            failed.number = notConnectedNumber_;
            return failed;
        }
        return {};
    }

    tool::Expected<std::unique_ptr<Statement>> Prepare(std::string_view query) override {
        TRY_ASSIGN(std::shared_ptr<Prepared> prepared, freshStatement());
        const Clock::time_point started = Clock::now();
        if (const Waiting waiting(waits_, waits_.read);
            mysql_stmt_prepare(prepared->stmt, query.data(), query.size()) != 0) {
            return tool::MakeError(statementError(prepared->stmt, started, waits_.read));
        }
        return std::unique_ptr<Statement>(std::make_unique<MysqlStatement>(std::move(prepared)));
    }

    tool::Expected<std::optional<Refusal>> RefusalOf(std::string_view query) override {
        // Closed (COM_STMT_CLOSE once prepared) as it goes out of scope.
        TRY_ASSIGN(const std::shared_ptr<Prepared> prepared, freshStatement());
        const Clock::time_point started = Clock::now();
        if (const Waiting waiting(waits_, waits_.read);
            mysql_stmt_prepare(prepared->stmt, query.data(), query.size()) == 0) {
            return std::optional<Refusal>();
        }
        const unsigned number = mysql_stmt_errno(prepared->stmt);
        std::string words = statementError(prepared->stmt, started, waits_.read);
        // The library's own errors: the connection failed, not the statement.
        if (number == 0 || (number >= CR_MIN_ERROR && number <= CR_MAX_ERROR)) {
            return tool::MakeError(std::move(words));
        }
        return std::optional<Refusal>(Refusal{number, std::move(words)});
    }

    void Close() override {
        attempted_ = true;
        if (connection_) {
            connection_->close();
        }
    }

  private:
    // A statement not yet prepared on the connection, made first when none was tried.
    tool::Expected<std::shared_ptr<Prepared>> freshStatement() {
        TRY(Connect());
        if (connection_->mysql == nullptr) {
            return tool::MakeError("the connection is closed");
        }
        MYSQL_STMT* stmt = mysql_stmt_init(connection_->mysql);
        if (stmt == nullptr) {
            return tool::MakeError(connectionError(connection_->mysql, Clock::now(), waits_.read));
        }
        return std::make_shared<Prepared>(connection_, stmt);
    }

    Endpoint endpoint_;
    ServerWaits waits_;
    bool attempted_ = false;
    std::shared_ptr<Connection> connection_;
    std::string notConnected_ = "the handle was closed before it connected";
    unsigned notConnectedNumber_ = 0;
};

}  // namespace

tool::Expected<std::unique_ptr<Handle>> MysqlClient::Open(const Endpoint& endpoint) {
    return std::unique_ptr<Handle>(std::make_unique<MysqlHandle>(endpoint, waits_));
}

}  // namespace sqldb
