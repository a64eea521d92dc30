/*
 * Plays a database server from a shared Script. Open hands out a handle, the handle a statement,
 * the statement its rows, and each of them holds the same Script, so calls on different objects
 * land in one log in the order they were made. Calls are logged before a scripted failure is
 * decided, so a failed call shows in the log too. The call counters also live in the Script and
 * run on across handles and statements.
 */
#include "support/scripted_client.hpp"

#include <string_view>
#include <utility>

namespace support {
namespace {

using sqldb::Row;

class ScriptedRows final : public sqldb::Rows {
  public:
    ScriptedRows(std::shared_ptr<Script> script, std::vector<Row> rows, std::size_t limit)
        : script_(std::move(script)), rows_(std::move(rows)), limit_(limit) {}
    bool Next() override {
        // limit_ cuts the delivery short of the rows held; without a scripted read error it equals
        // their number.
        if (next_ >= rows_.size() || next_ >= limit_) {
            return false;
        }
        // Current hands out this copy, which the next successful call replaces.
        current_ = rows_[next_++];
        return true;
    }
    const Row& Current() const override { return current_; }
    std::optional<tool::Error> Failure() const override {
        // With 3 rows and a limit of 2, two rows are delivered, the third Next returns false and
        // Failure then reports the error. A limit at or above the number of rows never fails.
        if (limit_ < rows_.size() && next_ >= limit_) {
            return tool::MakeError("scripted read error");
        }
        return std::nullopt;
    }
    void Close() override { script_->log.push_back("close rows"); }

  private:
    std::shared_ptr<Script> script_;
    std::vector<Row> rows_;
    std::size_t limit_;
    std::size_t next_ = 0;
    Row current_;
};

class ScriptedStatement final : public sqldb::Statement {
  public:
    ScriptedStatement(std::shared_ptr<Script> script, std::string query)
        : script_(std::move(script)), query_(std::move(query)) {}
    tool::Expected<std::unique_ptr<sqldb::Rows>> Execute(
        const std::vector<std::string>& arguments) override {
        std::string entry = "execute";
        for (const std::string& argument : arguments) {
            entry += " [" + argument + "]";
        }
        script_->log.push_back(entry);
        // The count goes up whether or not this call fails, so only one execution fails: with
        // failExecuteAt at 1 the second does and the third works again. The default of -1 matches
        // no call.
        if (script_->executes++ == script_->failExecuteAt) {
            return tool::MakeError("scripted execute failure");
        }
        // An execution without arguments goes by the empty name, which is also its key in
        // readErrorAfter.
        const std::string name = arguments.empty() ? std::string() : arguments[0];
        auto found = script_->rowsByName.find(name);
        const auto byStatement = script_->rowsByStatement.find(query_);
        // The statement's own rows come first, then the rows for no arguments, then those of the
        // first argument. An unknown name gives an empty result, not an error.
        std::vector<Row> rows = byStatement != script_->rowsByStatement.end() ? byStatement->second
                                : arguments.empty()                  ? script_->rowsWithoutArguments
                                : found == script_->rowsByName.end() ? std::vector<Row>{}
                                                                     : found->second;
        auto error = script_->readErrorAfter.find(name);
        const std::size_t limit =
            error == script_->readErrorAfter.end() ? rows.size() : error->second;
        return std::unique_ptr<sqldb::Rows>(
            std::make_unique<ScriptedRows>(script_, std::move(rows), limit));
    }
    void Close() override { script_->log.push_back("close statement"); }

  private:
    std::shared_ptr<Script> script_;
    std::string query_;
};

class ScriptedHandle final : public sqldb::Handle {
  public:
    explicit ScriptedHandle(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    tool::Expected<void> Connect() override {
        script_->log.push_back("connect");
        if (script_->connectFails) {
            return tool::MakeError("scripted connect failure");
        }
        return {};
    }
    tool::Expected<std::unique_ptr<sqldb::Statement>> Prepare(std::string_view query) override {
        script_->log.push_back("prepare" + std::string(query));
        if (script_->prepares++ == script_->failPrepareAt) {
            return tool::MakeError("scripted prepare failure");
        }
        return std::unique_ptr<sqldb::Statement>(
            std::make_unique<ScriptedStatement>(script_, std::string(query)));
    }
    tool::Expected<std::optional<sqldb::Refusal>> RefusalOf(std::string_view query) override {
        script_->log.push_back("permits " + std::string(query));
        // Counts from 0 like the prepares and executes, whatever the query is.
        if (script_->permitsFailAt == script_->permits++) {
            return tool::MakeError("scripted permits failure");
        }
        // A batch of checks is refused as the server refuses it: for the refused check that
        // comes first in it.
        std::size_t earliest = std::string_view::npos;
        unsigned number = 0;
        for (const auto& [statement, refusal] : script_->refused) {
            // A refused statement matches when it is the whole query or stands in parentheses
            // within it. With one found at offset 20 and another at 7, the one at 7 decides the
            // error number. A statement not found gives npos, which is never below earliest.
            const std::size_t at = query == statement ? 0 : query.find("(" + statement + ")");
            if (at < earliest) {
                earliest = at;
                number = refusal;
            }
        }
        if (earliest == std::string_view::npos) {
            // An empty optional inside a successful result means the server permits the query; an
            // error means the question itself failed.
            return std::optional<sqldb::Refusal>();
        }
        return std::optional<sqldb::Refusal>(
            sqldb::Refusal{number, "scripted refusal (error " + std::to_string(number) + ")"});
    }
    void Close() override { script_->log.push_back("close handle"); }

  private:
    std::shared_ptr<Script> script_;
};

}  // namespace

tool::Expected<std::unique_ptr<sqldb::Handle>> ScriptedClient::Open(
    const sqldb::Endpoint& endpoint) {
    // Recorded even when opening fails; Open adds nothing to the log.
    script_->endpoints.push_back(endpoint);
    if (script_->openFails) {
        return tool::MakeError("scripted open failure");
    }
    return std::unique_ptr<sqldb::Handle>(std::make_unique<ScriptedHandle>(script_));
}

}  // namespace support
