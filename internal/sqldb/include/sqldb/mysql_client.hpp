#pragma once
// The command's database client, on MariaDB Connector/C.
#include <chrono>
#include <memory>

#include "sqldb/db.hpp"
#include "tool/expected.hpp"

namespace sqldb {

// How long the client waits for the server, each wait on its own: a limit ends one wait for
// the server's next bytes, never a whole query, so a slow server that keeps answering is
// never cut, while one that stops answering ends the run instead of holding it for ever.
// Told when the client begins to wait for the server and when the wait ends, with the
// wait's limit: for a person at a terminal, who would otherwise see nothing move. Called
// on the thread that waits, once per blocking call; it must not block.
class WaitWatcher {
  public:
    virtual void WaitBegins(std::chrono::seconds limit) = 0;
    virtual void WaitEnds() = 0;

  protected:
    ~WaitWatcher() = default;
};

struct ServerWaits {
    // Each TCP connect (per address a host name gives) and each wait of the handshake.
    std::chrono::seconds connect;
    // Each wait for the server's next bytes once connected: an answer, the next row.
    std::chrono::seconds read;
    // Each wait for room to send while the server reads nothing.
    std::chrono::seconds write;
    // Told of each wait, when given.
    WaitWatcher* watcher = nullptr;
};

// A working server answers within milliseconds; a handshake that takes seconds is a loaded
// server still working. The longest wait of a run is a server computing one column query
// before its first row (about half a millisecond per table at 5000 tables), so only a
// stall reaches half a minute, which still ends a stalled run soon.
inline constexpr ServerWaits kServerWaits{std::chrono::seconds(10), std::chrono::seconds(30),
                                          std::chrono::seconds(30)};

// Plain TCP, the authentication methods that never send the password in clear, SET NAMES
// with the first accepted character set of the source's list; one connection per handle,
// made at its first prepare.
class MysqlClient final : public Client {
  public:
    // Tests shorten the waits; the command uses kServerWaits.
    explicit MysqlClient(ServerWaits waits = kServerWaits) : waits_(waits) {}
    tool::Expected<std::unique_ptr<Handle>> Open(const Endpoint& endpoint) override;

  private:
    ServerWaits waits_;
};

}  // namespace sqldb
