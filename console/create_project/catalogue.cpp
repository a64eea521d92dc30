#include "create_project/catalogue.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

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

// The failure line with its cause; the caller drops the tables read so far.
tool::Error failureLine(std::string_view line, std::string cause) {
    tool::Error failure = tool::MakeError(std::string(line));
    failure.cause = std::move(cause);
    return failure;
}

// Closes the handle, which ends the conversation, and gives the failure line.
tool::Error closeAndFail(sqldb::Handle& db, std::string_view line, std::string cause) {
    db.Close();
    return failureLine(line, std::move(cause));
}

// An identifier as SQL names it whatever it holds: in backquotes, each backquote doubled.
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "`";
    for (const char c : name) {
        quoted += c;
        if (c == '`') {
            quoted += '`';
        }
    }
    return quoted + '`';
}

// What went wrong at one table, for the cause of a failure line.
std::string atTable(std::string_view name, std::string_view what, const tool::Error& error) {
    return "table \"" + std::string(name) + "\": " + std::string(what) + ": " + error.text;
}

}  // namespace

std::string everyColumnQuery(std::string_view database, std::string_view table) {
    std::string query = "SELECT * FROM ";
    if (!database.empty()) {
        query += quotedIdentifier(database) + '.';
    }
    return query + quotedIdentifier(table) + " LIMIT 0";
}

namespace {

// The conversation for the names of a run, on one connected handle.
class TableReader {
  public:
    // With checkColumns, each table found is checked for columns the account may not read.
    TableReader(sqldb::Handle& db, std::string_view query, bool checkColumns)
        : db_(db), query_(query), checkColumns_(checkColumns) {}

    // One name's columns, or the failure that ends the step.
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
        std::string database;      // where the columns came from, when the query names it
        while ((*rows)->Next()) {  // a read error ends the rows like their end does
            const sqldb::Row& row = (*rows)->Current();
            if (rowCount++ == 0) {
                read_.found.addTable(name);
                database = field(row, 3);
            }
            read_.found.addColumn(field(row, 0), field(row, 1), field(row, 2));
        }
        // Rows cut short would become a model that silently lacks columns, and a connection
        // lost on the way (a stall, a drop) serves no later name: the step ends here, told by
        // what happened here. Nothing more is asked of the connection: closing the handle
        // ends one that still stands and sends nothing on one that is lost.
        if (const std::optional<tool::Error> lost = (*rows)->Failure()) {
            return closeAndFail(
                db_, messages::kConnectionFailed,
                atTable(name,
                        "its rows were cut short after " + std::to_string(rowCount) +
                            (rowCount == 1 ? " row" : " rows"),
                        *lost));
        }
        (*statement)->Close();
        (*rows)->Close();
        if (rowCount == 0) {
            if (unmatched_.insert(name).second) {
                read_.unmatched.emplace_back(name);
            }
            return {};
        }
        return checkColumns_ ? checkEveryColumn(name, database) : tool::Expected<void>();
    }

    bool anyUnmatched() const { return !read_.unmatched.empty(); }

    // The tables read, once every name is; the handle is closed.
    TablesRead finish() {
        db_.Close();
        return std::move(read_);
    }

  private:
    // Whether the account may read every column of the table just read (the information
    // schema hides the others); its table is dropped from the catalogue when not.
    tool::Expected<void> checkEveryColumn(std::string_view name, std::string_view database) {
        const tool::Expected<bool> everyColumn = db_.Permits(everyColumnQuery(database, name));
        if (!everyColumn) {
            return closeAndFail(db_, messages::kTableInfoNotRead,
                                atTable(name,
                                        "the check that the account may read every column "
                                        "could not be prepared",
                                        everyColumn.error()));
        }
        if (!*everyColumn) {
            read_.found.pop_back();
            if (partlyReadable_.insert(name).second) {
                read_.partlyReadable.emplace_back(name);
            }
        }
        return {};
    }

    sqldb::Handle& db_;
    std::string_view query_;
    bool checkColumns_;
    TablesRead read_;
    std::unordered_set<std::string_view> unmatched_;       // each told once, however often given
    std::unordered_set<std::string_view> partlyReadable_;  // the same
};

// Whether the account's own grants let it read every column of every table (one row of
// kOwnGrantsQuery), or the failure that ends the step.
tool::Expected<bool> readsEveryColumnByOwnGrants(sqldb::Handle& db) {
    const std::string what = "the account's own grants: ";
    const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db.Prepare(kOwnGrantsQuery);
    if (!statement) {
        return closeAndFail(db, messages::kTableInfoNotRead,
                            what + "the query could not be prepared: " + statement.error().text);
    }
    const tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({});
    if (!rows) {
        return closeAndFail(db, messages::kConnectionFailed,
                            what + "the query could not be run: " + rows.error().text);
    }
    const bool granted = (*rows)->Next();
    if (const std::optional<tool::Error> lost = (*rows)->Failure()) {
        return closeAndFail(db, messages::kConnectionFailed,
                            what + "its answer was cut short: " + lost->text);
    }
    // The statement waits for its open answer, which closing the rows ends.
    (*statement)->Close();
    (*rows)->Close();
    return granted;
}

// The table names of query, for suggestions alone: a statement that fails, or rows cut
// short, give none and change nothing else.
std::vector<std::string> tableNamesFor(sqldb::Handle& db, std::string_view query) {
    const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db.Prepare(query);
    if (!statement) {
        return {};
    }
    const tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({});
    if (!rows) {
        return {};
    }
    std::vector<std::string> names;
    while ((*rows)->Next()) {
        names.emplace_back(field((*rows)->Current(), 0));
    }
    if ((*rows)->Failure()) {
        return {};
    }
    (*statement)->Close();
    (*rows)->Close();
    return names;
}

}  // namespace

tool::Expected<TablesRead> readCatalogue(sqldb::Client& client,
                                         const tool::Expected<sqldb::Endpoint>& endpoint,
                                         const std::vector<std::string_view>& tableNames,
                                         const ProgressReport& progress) {
    // The user sees one fixed line per kind of failure; the access layer's words become its
    // cause, which the run shows apart from it.
    if (!endpoint) {
        // The settings name no endpoint (their data source name is rejected, or names another
        // network or no valid port): no connection can be made, and the line tells it as it
        // tells every connection that cannot be made.
        return failureLine(messages::kTableInfoNotRead,
                           tool::AddContext(endpoint.error(), "connect").text);
    }
    const tool::Expected<std::unique_ptr<sqldb::Handle>> opened = client.Open(*endpoint);
    if (!opened) {
        return failureLine(messages::kDatabaseConnectionFailed, opened.error().text);
    }
    sqldb::Handle& db = **opened;
    if (const tool::Expected<void> connected = db.Connect(); !connected) {
        // Its number tells the run which setting to point to.
        tool::Error failure = closeAndFail(db, messages::kTableInfoNotRead, connected.error().text);
        failure.number = connected.error().number;
        return failure;
    }
    TRY_ASSIGN(const bool everyColumn, readsEveryColumnByOwnGrants(db));
    TableReader reader(
        db, endpoint->database.empty() ? kColumnQueryAnyDatabase : kColumnQueryOneDatabase,
        !everyColumn);
    for (std::size_t i = 0; i < tableNames.size(); ++i) {
        if (const tool::Expected<void> done = reader.read(tableNames[i]); !done) {
            return done.error();
        }
        if (progress) {
            progress(i + 1, tableNames.size());
        }
    }
    std::vector<std::string> held;
    if (reader.anyUnmatched()) {
        held = tableNamesFor(
            db, endpoint->database.empty() ? kTableNamesAnyDatabase : kTableNamesOneDatabase);
    }
    TablesRead read = reader.finish();
    read.tableNames = std::move(held);
    return read;
}

}  // namespace create_project
