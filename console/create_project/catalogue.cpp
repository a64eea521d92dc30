#include "create_project/catalogue.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "create_project/dsn.hpp"
#include "messages/messages.hpp"

namespace create_project {

namespace {

// A NULL, or a column the row lacks, leaves only that field empty.
std::string_view field(const sqldb::Row& row, std::size_t column) {
    if (column < row.size() && row[column]) {
        return *row[column];
    }
    return {};
}

// The arguments of a column query: the name for each of its "?".
std::vector<std::string> queryArguments(std::string_view query, std::string_view name) {
    return std::vector<std::string>(std::count(query.begin(), query.end(), '?'), std::string(name));
}

// Closes the handle, which ends the conversation, and gives the failure line with its
// cause; the caller drops the tables read so far.
tool::Error closeAndFail(sqldb::Handle& db, std::string_view line, std::string cause) {
    db.Close();
    tool::Error failure = tool::MakeError(std::string(line));
    failure.cause = std::move(cause);
    return failure;
}

// What went wrong at one table, for the cause of a failure line.
std::string atTable(std::string_view name, std::string_view what, const tool::Error& error) {
    return "table \"" + std::string(name) + "\": " + std::string(what) + ": " + error.text;
}

}  // namespace

namespace {

// The conversation for the names of a run, on one connected handle.
class TableReader {
  public:
    TableReader(sqldb::Handle& db, std::string_view query) : db_(db), query_(query) {}

    // One name's columns, or the failure that ends the step. Rows cut short are no such
    // failure yet: the first loss is kept for finish().
    tool::Expected<void> read(std::string_view name) {
        const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db_.Prepare(query_);
        if (!statement) {
            return closeAndFail(
                db_, messages::kTableInfoNotRead,
                atTable(name, "the column query could not be prepared", statement.error()));
        }
        const tool::Expected<std::unique_ptr<sqldb::Rows>> rows =
            (*statement)->Execute(queryArguments(query_, name));
        if (!rows) {
            return closeAndFail(db_, messages::kConnectionFailed,
                                atTable(name, "the column query could not be run", rows.error()));
        }
        std::size_t rowCount = 0;
        while ((*rows)->Next()) {  // a read error ends the rows like their end does
            if (rowCount++ == 0) {
                read_.found.addTable(name);
            }
            const sqldb::Row& row = (*rows)->Current();
            read_.found.addColumn(field(row, 0), field(row, 1), field(row, 2));
        }
        if (rowCount == 0 && unmatched_.insert(name).second) {
            read_.unmatched.emplace_back(name);
        }
        if (const std::optional<tool::Error> lost = (*rows)->Failure(); lost && rowsLost_.empty()) {
            rowsLost_ = atTable(name,
                                "its rows were cut short after " + std::to_string(rowCount) +
                                    (rowCount == 1 ? " row" : " rows"),
                                *lost);
        }
        (*statement)->Close();
        (*rows)->Close();
        return {};
    }

    // The tables read, once every name is; the handle is closed.
    tool::Expected<TablesRead> finish() {
        // Rows cut short by a read error would become a model that silently lacks columns
        // and replaces a complete one; when no later step noticed the loss, report it here.
        if (!rowsLost_.empty()) {
            return closeAndFail(db_, messages::kConnectionFailed, rowsLost_);
        }
        db_.Close();
        return std::move(read_);
    }

  private:
    sqldb::Handle& db_;
    std::string_view query_;
    TablesRead read_;
    std::unordered_set<std::string_view> unmatched_;  // each told once, however often given
    std::string rowsLost_;  // the cause for the first table whose rows were cut short
};

}  // namespace

tool::Expected<TablesRead> readCatalogue(sqldb::Client& client, const Settings& settings,
                                         const std::vector<std::string_view>& tableNames,
                                         const ProgressReport& progress) {
    // The user sees one fixed line per kind of failure; the access layer's words become its
    // cause, which the run shows apart from it.
    const tool::Expected<std::unique_ptr<sqldb::Handle>> opened =
        client.Open(endpointFor(settings));
    if (!opened) {
        tool::Error failure = tool::MakeError(std::string(messages::kDatabaseConnectionFailed));
        failure.cause = opened.error().text;
        return failure;
    }
    sqldb::Handle& db = **opened;
    if (const tool::Expected<void> connected = db.Connect(); !connected) {
        return closeAndFail(db, messages::kTableInfoNotRead, connected.error().text);
    }
    TableReader reader(db,
                       settings.DbName.empty() ? kColumnQueryAnyDatabase : kColumnQueryOneDatabase);
    for (std::size_t i = 0; i < tableNames.size(); ++i) {
        if (const tool::Expected<void> done = reader.read(tableNames[i]); !done) {
            return done.error();
        }
        if (progress) {
            progress(i + 1, tableNames.size());
        }
    }
    return reader.finish();
}

}  // namespace create_project
