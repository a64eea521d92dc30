#pragma once
// A scripted database client for the tests of the steps above the access layer
// (readCatalogue, run): it answers from a script instead of a server and logs every call,
// the way ninja's tests hand its cleaner a virtual file system.
//
//   auto script = std::make_shared<support::Script>();
//   script->rowsByName["user"] = {{"id", "int", "主键"}};
//   support::ScriptedClient client(script);
//   ... readCatalogue(client, ...) or run(argc, argv, client) ...
//   EXPECT_EQ(script->log, (std::vector<std::string>{"prepare ...", "execute [user]", ...}));
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sqldb/db.hpp"
#include "tool/expected.hpp"

namespace support {

// What the scripted server holds and what it was asked, shared by every object of the
// client.
struct Script {
    std::map<std::string, std::vector<sqldb::Row>> rowsByName;  // keyed by the first argument
    // The rows of an execution without arguments (the account's own grants): by default
    // the server's row alone, a MariaDB on a UTF-8 connection without a database.
    std::vector<sqldb::Row> rowsWithoutArguments{{"server", "1", "utf8mb4", ""}};
    // The rows of one statement, keyed by its text, before the two above.
    std::map<std::string, std::vector<sqldb::Row>> rowsByStatement;
    int failPrepareAt = -1;                             // 0-based number of the prepare
    int failExecuteAt = -1;                             // 0-based number of the execute
    std::map<std::string, std::size_t> readErrorAfter;  // rows delivered before an error
    bool openFails = false;
    bool connectFails = false;
    // Statements RefusalOf has the server refuse, with the server's error number; a batch
    // that holds one of them is refused for the first it holds.
    std::map<std::string, unsigned> refused;
    int permitsFailAt = -1;  // 0-based number of the RefusalOf call that fails

    // The endpoint of every Open, and every call after it: "connect", "prepare<query>",
    // "execute [arg]...", "close rows", "close statement", "permits <query>", "close handle".
    std::vector<sqldb::Endpoint> endpoints;
    std::vector<std::string> log;
    int prepares = 0;
    int executes = 0;
    int permits = 0;
};

class ScriptedClient final : public sqldb::Client {
  public:
    explicit ScriptedClient(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    tool::Expected<std::unique_ptr<sqldb::Handle>> Open(const sqldb::Endpoint& endpoint) override;

  private:
    std::shared_ptr<Script> script_;
};

}  // namespace support
