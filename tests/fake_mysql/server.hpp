#pragma once
// A scripted MySQL server on 127.0.0.1 for the client tests: it speaks just enough of the
// protocol for the client's conversation (greeting, authentication, SET NAMES, prepared
// statements with binary result sets, COM_QUIT), answers as its Script says, and records
// everything the client sent. It serves one connection; later ones are counted and closed.
// Every wait is bounded, so a client that stalls gets its connection closed, never a hang.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fake_mysql {

// One result row: a value per column, nullopt for SQL NULL.
using Row = std::vector<std::optional<std::string>>;

// What caching_sha2_password does once the client's scramble is right.
enum class Sha2Cache {
    kHit,   // 0x01 0x03: fast authentication succeeded
    kMiss,  // 0x01 0x04: the client must prove the password through RSA
};

// Where the server drops the connection in the middle of a result set.
struct Drop {
    std::size_t execution = 0;   // 0-based count of COM_STMT_EXECUTE on the connection
    std::size_t rowsBefore = 0;  // complete rows sent before the socket is closed
};

// Where the server stops answering and keeps the connection open, as a stopped process
// does: it reads what the client sends and sends nothing more.
enum class Stall {
    kNever,
    kGreeting,  // accepts and never speaks
    kSetNames,  // after authentication, at the first COM_QUERY
    kPrepare,   // at the first COM_STMT_PREPARE
    kExecute,   // at the first COM_STMT_EXECUTE
    kInRows,    // after the first row of a result
    // Once it has answered the first COM_STMT_PREPARE it reads nothing more, so that what
    // the client sends next fills the buffers on the way (see receiveBuffer).
    kReading,
};

struct Script {
    std::string user = "app";
    std::string password = "Secret-pw-4711";
    // The method the greeting names, with a scramble for it.
    std::string greetingPlugin = "caching_sha2_password";
    // When set, the first answer is an auth switch request to this method.
    std::optional<std::string> switchPlugin;
    Sha2Cache sha2Cache = Sha2Cache::kHit;
    // "SET NAMES x" succeeds exactly for these x; any other text gets error 1115.
    std::set<std::string> charsets = {"utf8mb4", "utf8"};
    // Rows of each execution, chosen by its first parameter (the table name); none otherwise.
    std::map<std::string, std::vector<Row>> tables;
    // Rows of each execution of a statement without parameters, chosen by its text.
    std::map<std::string, std::vector<Row>> statementRows;
    std::optional<Drop> drop;
    // The text of the access-denied error, when set: a server may repeat what it was sent.
    std::optional<std::string> deniedMessage;
    // Refused with error 1146: these COM_STMT_PREPAREs (0-based count on the connection),
    // and each COM_STMT_EXECUTE whose first parameter is one of these table names.
    std::set<std::size_t> refusedPrepares;
    std::set<std::string> refusedExecutions;
    // COM_STMT_PREPAREs of these texts refused, with this error number (1142 and 1143 are
    // the server's refusals for want of a table's or a column's privilege), and those that
    // hold one of them as a derived table, for the first they hold.
    std::map<std::string, std::uint16_t> refusedStatements;
    Stall stall = Stall::kNever;
    // A pause before every packet the server sends: a slow server that keeps answering.
    std::chrono::milliseconds packetDelay{0};
    // The result set's column names, in order.
    std::vector<std::string> columns = {"column_name", "data_type", "column_comment"};
    // The receive buffer of the server's socket (SO_RCVBUF) when set: small, it holds little
    // of what a client sends to a server that stops reading.
    std::optional<int> receiveBuffer;
    // Bound of every single wait for the client.
    std::chrono::milliseconds timeout{5000};
};

// The client's answer to the greeting.
struct HandshakeResponse {
    std::uint32_t capabilities = 0;
    std::uint32_t maxPacket = 0;
    std::uint8_t collation = 0;
    std::string user;
    std::string authResponse;
    std::optional<std::string> database;  // present only with CLIENT_CONNECT_WITH_DB
    std::string plugin;
};

struct Command {
    std::uint8_t code = 0;
    std::string payload;  // after the command byte
};

// One COM_STMT_EXECUTE as the server understood it.
struct Execution {
    std::uint32_t statementId = 0;
    std::uint8_t flags = 0;           // cursor type
    std::vector<std::uint8_t> types;  // parameter types (low byte), when the client bound them
    std::vector<std::optional<std::string>> params;
};

struct Record {
    std::string received;     // every byte the client sent, packet headers included
    bool sslRequest = false;  // the client asked to switch to TLS
    std::optional<HandshakeResponse> handshake;
    std::vector<std::string> authPackets;  // the client's packets during authentication
    bool publicKeyRequested = false;
    bool authenticated = false;
    std::vector<Command> commands;      // after authentication, in order
    std::vector<std::string> queries;   // COM_QUERY texts
    std::vector<std::string> prepares;  // COM_STMT_PREPARE texts
    std::vector<Execution> executions;
    std::vector<std::uint32_t> closedStatements;
    bool quit = false;                // COM_QUIT arrived
    bool dropped = false;             // the script dropped the connection
    bool stalled = false;             // the script stopped answering
    std::vector<std::string> faults;  // what the server found wrong in the client's packets
    std::size_t connections = 0;      // accepted connections, the scripted one included
    bool ended = false;               // the scripted connection is over
};

class Server {
  public:
    explicit Server(Script script);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // "127.0.0.1:<port>", the form of the settings' Host.
    std::string Address() const;
    std::uint16_t Port() const { return port_; }
    // Waits (bounded by the script's timeout) until the scripted connection is over.
    bool WaitEnded();
    // A copy of what was recorded so far.
    Record Snapshot() const;

  private:
    friend class Connection;
    void Run();
    template <typename F>
    void Update(F change) {
        {
            std::lock_guard lock(mutex_);
            change(record_);
        }
        changed_.notify_all();
    }
    bool Stopping() const;

    const Script script_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Record record_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace fake_mysql
