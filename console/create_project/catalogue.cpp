#include "create_project/catalogue.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "create_project/own_grants.hpp"
#include "messages/messages.hpp"
#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace create_project {

namespace {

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
    return "SELECT * FROM " + quotedIdentifier(database) + '.' + quotedIdentifier(table) +
           " LIMIT 0";
}

std::string batchedColumnQuery(const std::vector<std::string>& checks) {
    if (checks.size() == 1) {
        return checks.front();
    }
    std::string batch;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (i > 0) {
            batch += " UNION ALL ";
        }
        batch += "SELECT 1 FROM (" + checks[i] + ") AS d" + std::to_string(i);
    }
    return batch;
}

std::size_t batchEnd(const std::vector<std::string>& checks, std::size_t first) {
    std::size_t end = first;
    std::size_t bytes = 0;
    while (end < checks.size() && end - first < kChecksPerBatch &&
           (end == first || bytes + checks[end].size() <= kBatchBytes)) {
        bytes += checks[end].size();
        ++end;
    }
    return end;
}

namespace {

// The server's refusals for want of a table's or a column's privilege: the table is there,
// and the account may read only some of its columns.
constexpr unsigned kTableAccessDenied = 1142;
constexpr unsigned kColumnAccessDenied = 1143;

// The server's errors about the table itself, on a connection that still stands: the
// account cannot read it at all, so whether it may read every column is not known. A view
// whose definer is gone (1045, 1449), a view over what the account may not read (1356), a
// damaged table (126, 130, 145, and 1194, 1195 as the server words them), a table dropped
// since the column query (1146).
bool isTableFault(unsigned number) {
    switch (number) {
        case 126:
        case 130:
        case 145:
        case 1045:
        case 1146:
        case 1194:
        case 1195:
        case 1356:
        case 1449:
            return true;
        default:
            return false;
    }
}

bool isUtf8Charset(std::string_view charset) {
    return charset == "utf8mb4" || charset == "utf8mb3" || charset == "utf8";
}

bool isPlainCharsetName(std::string_view charset) {
    return !charset.empty() && std::all_of(charset.begin(), charset.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Why the information schema cannot hold the name, or nullopt when it can: its names are
// UTF-8 within the Basic Multilingual Plane.
std::optional<std::string> unholdableCause(std::string_view name) {
    std::string shown;  // the name with every byte that is not UTF-8 written as \xNN
    bool notUtf8 = false;
    bool beyondPlane = false;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(name, pos);
        if (tool::IsInvalidByte(cp, start, pos)) {
            notUtf8 = true;
            const auto byte = static_cast<unsigned char>(name[start]);
            shown += {'\\', 'x', tool::HexDigit(byte >> 4), tool::HexDigit(byte)};
        } else {
            beyondPlane |= cp > 0xFFFF;
            shown += name.substr(start, pos - start);
        }
    }
    if (!notUtf8 && !beyondPlane) {
        return std::nullopt;
    }
    return messages::unholdableTableCause(shown, notUtf8);
}

// The conversation for the names of a run, on one connected handle.
class TableReader {
  public:
    TableReader(sqldb::Handle& db, std::string_view query, const OwnGrants& grants)
        : db_(db), query_(query), grants_(grants) {}

    // One name's columns, or the failure that ends the step.
    tool::Expected<void> read(std::string_view name) {
        if (isUtf8Charset(grants_.clientCharset)) {
            if (std::optional<std::string> why = unholdableCause(name)) {
                if (unholdable_.insert(name).second) {
                    read_.unholdable.emplace_back(name, std::move(*why));
                }
                return {};
            }
        }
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
        Found found{read_.found.size(), std::string(name), {}, {}};
        while ((*rows)->Next()) {  // a read error ends the rows like their end does
            const sqldb::Row& row = (*rows)->Current();
            if (rowCount++ == 0) {
                read_.found.addTable(name);
                found.database = sqldb::fieldText(row, 3);
                found.table = sqldb::fieldText(row, 4);
            }
            read_.found.addColumn(sqldb::fieldText(row, 0), sqldb::fieldText(row, 1),
                                  sqldb::fieldText(row, 2));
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
        } else if (!grantsCover(grants_, found.database, found.table)) {
            toCheck_.push_back(std::move(found));
        }
        return {};
    }

    // Asks the server, for each table read that the grants do not cover, whether the account
    // may read every column; drops the tables it may not. Once every name is read, so that
    // the character set of the checks is set once and the column queries keep their own.
    tool::Expected<void> checkColumns() {
        if (toCheck_.empty()) {
            return {};
        }
        const bool respell = !isUtf8Charset(grants_.clientCharset);
        if (respell) {
            TRY(setClientCharset(kNamesSpelt));
        }
        // Each table once, however often it was given, in the order of the names.
        std::map<std::pair<std::string, std::string>, std::size_t> verdictOf;
        std::vector<const Found*> distinct;
        for (const Found& found : toCheck_) {
            if (verdictOf.try_emplace({found.database, found.table}, distinct.size()).second) {
                distinct.push_back(&found);
            }
        }
        std::vector<std::string> checks;
        for (const Found* found : distinct) {
            checks.push_back(everyColumnQuery(found->database, found->table));
        }
        std::vector<Verdict> verdicts(distinct.size());
        for (std::size_t first = 0; first < checks.size();) {
            const std::size_t end = batchEnd(checks, first);
            TRY(judge(distinct, checks, first, end, verdicts));
            first = end;
        }
        std::vector<bool> dropped(read_.found.size(), false);
        for (const Found& found : toCheck_) {
            const Verdict& verdict = verdicts[verdictOf.at({found.database, found.table})];
            if (verdict.partly) {
                dropped[found.index] = true;
                if (partlyReadable_.insert(found.name).second) {
                    read_.partlyReadable.push_back(found.name);
                }
            } else if (!verdict.unjudged.empty() && unjudged_.insert(found.name).second) {
                read_.unjudged.emplace_back(found.name, verdict.unjudged);
            }
        }
        if (respell && isPlainCharsetName(grants_.clientCharset)) {
            TRY(setClientCharset(grants_.clientCharset));
        }
        if (std::find(dropped.begin(), dropped.end(), true) != dropped.end()) {
            Catalogue kept;
            for (std::size_t i = 0; i < read_.found.size(); ++i) {
                if (!dropped[i]) {
                    kept.push_back(read_.found.unpacked(i));
                }
            }
            read_.found = std::move(kept);
        }
        return {};
    }

    bool anyUnmatched() const { return !read_.unmatched.empty(); }

    // The tables read, once every name is; the handle is closed.
    TablesRead finish() {
        db_.Close();
        return std::move(read_);
    }

  private:
    // A table read, where it stands in the catalogue and where the server holds it.
    struct Found {
        std::size_t index;
        std::string name;      // as given
        std::string database;  // as the column query found them, bytes
        std::string table;
    };
    // What the server's check said of one table.
    struct Verdict {
        bool partly = false;   // only some columns may be read
        std::string unjudged;  // why it could not tell, when it could not
    };

    // The verdicts on the tables of checks[first, end), distinct[i] the table of checks[i]:
    // one statement for them all, which the server takes when it takes each of them; a
    // refused one is halved until the tables it refuses are found, each judged alone, the
    // first half before the second, so that the verdicts come in the order of the names. A
    // half whose sibling was taken needs no statement of its own to be known refused.
    tool::Expected<void> judge(const std::vector<const Found*>& distinct,
                               const std::vector<std::string>& checks, std::size_t first,
                               std::size_t end, std::vector<Verdict>& verdicts) {
        struct Span {
            std::size_t first;
            std::size_t end;
            std::optional<std::size_t> sibling;  // where the first half begins, for a second
        };
        const auto anyRefused = [&verdicts](std::size_t from, std::size_t to) {
            return std::any_of(verdicts.begin() + static_cast<std::ptrdiff_t>(from),
                               verdicts.begin() + static_cast<std::ptrdiff_t>(to),
                               [](const Verdict& v) { return v.partly || !v.unjudged.empty(); });
        };
        std::vector<Span> pending{{first, end, std::nullopt}};
        while (!pending.empty()) {
            const Span span = pending.back();
            pending.pop_back();
            if (span.end - span.first == 1) {
                TRY_ASSIGN(verdicts[span.first],
                           verdictOn(*distinct[span.first], checks[span.first]));
                continue;
            }
            const bool knownRefused = span.sibling && !anyRefused(*span.sibling, span.first);
            if (!knownRefused) {
                const tool::Expected<std::optional<sqldb::Refusal>> refusal =
                    db_.RefusalOf(batchedColumnQuery(std::vector<std::string>(
                        checks.begin() + static_cast<std::ptrdiff_t>(span.first),
                        checks.begin() + static_cast<std::ptrdiff_t>(span.end))));
                if (!refusal) {
                    return closeAndFail(
                        db_, messages::kTableInfoNotRead,
                        "tables \"" + distinct[span.first]->name + "\" to \"" +
                            distinct[span.end - 1]->name +
                            "\": the check that the account may read every column could not "
                            "be prepared: " +
                            refusal.error().text);
                }
                if (!*refusal) {
                    continue;
                }
            }
            const std::size_t half = span.first + (span.end - span.first) / 2;
            pending.push_back({half, span.end, span.first});
            pending.push_back({span.first, half, std::nullopt});
        }
        return {};
    }

    tool::Expected<Verdict> verdictOn(const Found& found, const std::string& check) {
        const tool::Expected<std::optional<sqldb::Refusal>> refusal = db_.RefusalOf(check);
        if (!refusal) {
            return closeAndFail(db_, messages::kTableInfoNotRead,
                                atTable(found.name,
                                        "the check that the account may read every column "
                                        "could not be prepared",
                                        refusal.error()));
        }
        if (!*refusal) {
            return Verdict{};
        }
        const unsigned number = (*refusal)->number;
        if (number == kTableAccessDenied || number == kColumnAccessDenied) {
            return Verdict{true, {}};
        }
        if (isTableFault(number)) {
            return Verdict{false, (*refusal)->words};
        }
        return closeAndFail(db_, messages::kTableInfoNotRead,
                            atTable(found.name,
                                    "the check that the account may read every column "
                                    "could not be prepared",
                                    tool::MakeError((*refusal)->words)));
    }

    // The character set the server reads statements in; the results keep theirs.
    tool::Expected<void> setClientCharset(std::string_view charset) {
        const std::string query = "SET character_set_client = " + std::string(charset);
        const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db_.Prepare(query);
        if (!statement) {
            return closeAndFail(db_, messages::kTableInfoNotRead,
                                query + ": could not be prepared: " + statement.error().text);
        }
        const tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({});
        if (!rows) {
            return closeAndFail(db_, messages::kConnectionFailed,
                                query + ": could not be run: " + rows.error().text);
        }
        (*rows)->Close();
        (*statement)->Close();
        return {};
    }

    sqldb::Handle& db_;
    std::string_view query_;
    const OwnGrants& grants_;
    TablesRead read_;
    std::vector<Found> toCheck_;
    std::unordered_set<std::string_view> unmatched_;       // each told once, however often given
    std::unordered_set<std::string_view> partlyReadable_;  // the same
    std::unordered_set<std::string_view> unholdable_;
    std::unordered_set<std::string_view> unjudged_;
};

// Hands each row of a statement without parameters to take, as it comes (an account may
// hold thousands of grants); or the failure that ends the step.
template <class Take>
tool::Expected<void> eachRow(sqldb::Handle& db, std::string_view query, const std::string& what,
                             Take take) {
    const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db.Prepare(query);
    if (!statement) {
        return closeAndFail(db, messages::kTableInfoNotRead,
                            what + "the query could not be prepared: " + statement.error().text);
    }
    const tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({});
    if (!rows) {
        return closeAndFail(db, messages::kConnectionFailed,
                            what + "the query could not be run: " + rows.error().text);
    }
    while ((*rows)->Next()) {
        take((*rows)->Current());
    }
    if (const std::optional<tool::Error> lost = (*rows)->Failure()) {
        return closeAndFail(db, messages::kConnectionFailed,
                            what + "its answer was cut short: " + lost->text);
    }
    // The statement waits for its open answer, which closing the rows ends.
    (*statement)->Close();
    (*rows)->Close();
    return {};
}

// The account's own grants, and whether they cover every table. On MySQL a global SELECT
// counts only when partial revokes are off or unknown to the server (unknown variable,
// 1193, before 8.0.16); a server that refuses the question otherwise leaves every table to
// the check.
tool::Expected<OwnGrants> readOwnGrants(sqldb::Handle& db) {
    OwnGrants grants;
    TRY(eachRow(db, kOwnGrantsQuery, "the account's own grants: ",
                [&grants](const sqldb::Row& row) { addOwnGrant(grants, row); }));
    bool globalCovers = grants.globalSelect && grants.mariadb;
    if (grants.globalSelect && !grants.mariadb) {
        constexpr unsigned kUnknownSystemVariable = 1193;
        const std::string what = "whether partial revokes are on: ";
        const tool::Expected<std::optional<sqldb::Refusal>> refusal =
            db.RefusalOf(kPartialRevokesQuery);
        if (!refusal) {
            return closeAndFail(db, messages::kTableInfoNotRead,
                                what + "the query could not be prepared: " + refusal.error().text);
        }
        if (!*refusal) {
            // No answer is taken for "on".
            std::optional<std::string> value("1");
            TRY(eachRow(db, kPartialRevokesQuery, what,
                        [&value](const sqldb::Row& row) { value = sqldb::fieldText(row, 0); }));
            globalCovers = globalSelectCovers(grants, value);
        } else {
            globalCovers = (*refusal)->number == kUnknownSystemVariable &&
                           globalSelectCovers(grants, std::nullopt);
        }
    }
    grants.everyTable = databaseSelectCovers(grants) || globalCovers;
    return grants;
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
        names.emplace_back(sqldb::fieldText((*rows)->Current(), 0));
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
    TRY_ASSIGN(const OwnGrants grants, readOwnGrants(db));
    TableReader reader(
        db, endpoint->database.empty() ? kColumnQueryAnyDatabase : kColumnQueryOneDatabase, grants);
    for (std::size_t i = 0; i < tableNames.size(); ++i) {
        if (const tool::Expected<void> done = reader.read(tableNames[i]); !done) {
            return done.error();
        }
        if (progress) {
            progress(i + 1, tableNames.size());
        }
    }
    TRY(reader.checkColumns());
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
