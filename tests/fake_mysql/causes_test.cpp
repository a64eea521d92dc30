// The command against the scripted server, for the failures MariaDB will not stage on
// demand: a statement the server refuses, rows cut short, and a server that repeats the
// password in its error. Standard output and the status are as they always were; standard
// error says why, and never shows the password.
#include <gtest/gtest.h>

#include <string>

#include "create_project/own_grants.hpp"
#include "fake_mysql/harness.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace fake_mysql {
namespace {

using support::kCauseStart;
using support::kConnectionFailed;
using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;

struct CauseCase {
    const char* name;
    Script script;
    std::string password;  // in the settings
    std::string lines;     // between the start and the end line
    std::string err;       // after the address of the connection, for "connect to": @ADDRESS@
};

// Two tables of the database d on a MariaDB whose connection is UTF-8, rows of the column
// query's five columns.
Script WithTables() {
    Script script;
    script.columns = {"column_name", "data_type", "column_comment", "schema", "table"};
    script.statementRows[std::string(create_project::kOwnGrantsQuery)] = {
        {"server", "1", "utf8mb4", std::nullopt, std::nullopt}};
    script.tables["a"] = {{"id", "int", "key", "d", "a"}, {"name", "varchar", "", "d", "a"}};
    script.tables["b"] = {
        {"x", "int", "", "d", "b"}, {"y", "int", "", "d", "b"}, {"z", "int", "", "d", "b"}};
    return script;
}

Script RefusingPrepare(std::size_t number) {
    Script script = WithTables();
    script.refusedPrepares = {number};
    return script;
}

Script ReadingOnlySomeColumnsOf(const std::string& table) {
    Script script = WithTables();
    script.refusedStatements = {{"SELECT * FROM `d`.`" + table + "` LIMIT 0", 1143}};
    return script;
}

// The check refused for a reason that is neither the columns nor the table itself.
Script RefusingTheCheckOf(const std::string& table) {
    Script script = WithTables();
    script.refusedStatements = {{"SELECT * FROM `d`.`" + table + "` LIMIT 0", 1064}};
    return script;
}

Script RefusingExecution(const std::string& table) {
    Script script = WithTables();
    script.refusedExecutions = {table};
    return script;
}

Script DroppingRows(std::size_t execution, std::size_t rowsBefore) {
    Script script = WithTables();
    script.drop = Drop{execution, rowsBefore};
    return script;
}

Script RepeatingThePassword(const std::string& password) {
    Script script;
    script.deniedMessage = "Access denied: you sent '" + password + "' for 'app'";
    return script;
}

TEST(CausesOverFakeServer, StatementsRowsAndARepeatedPassword) {
    const std::string kCheckLogin =
        "; the server refused the login: check \"UserName\" and \"Password\" in @SETTINGS@\n";
    const std::string right = Script().password;
    const std::string wrong = "Hunter-2-pw";
    const std::string filler(480, 'x');
    const CauseCase cases[] = {
        // The statements in the order they are prepared: the account's own grants (which
        // here never cover a table), then per table its columns, then the check of each.
        {"the own grants' statement refused", RefusingPrepare(0), right, kTableInfoNotRead,
         "the account's own grants: the query could not be prepared: Table "
         "'scripted.refused' doesn't exist (error 1146)\n"},
        {"the first table's statement refused", RefusingPrepare(1), right, kTableInfoNotRead,
         "table \"a\": the column query could not be prepared: Table 'scripted.refused' "
         "doesn't exist (error 1146)\n"},
        {"the second table's statement refused", RefusingPrepare(2), right, kTableInfoNotRead,
         "table \"b\": the column query could not be prepared: Table 'scripted.refused' "
         "doesn't exist (error 1146)\n"},
        {"the check of the first table refused", RefusingTheCheckOf("a"), right, kTableInfoNotRead,
         "table \"a\": the check that the account may read every column could not be "
         "prepared: SELECT command denied (scripted) (error 1064)\n"},
        {"a table the account may read only in part", ReadingOnlySomeColumnsOf("a"), right,
         support::partlyReadableLine("a"),
         support::partlyReadableCause("a").substr(kCauseStart.size())},
        {"an execution refused", RefusingExecution("b"), right, kConnectionFailed,
         "table \"b\": the column query could not be run: Table 'b' was dropped meanwhile "
         "(error 1146)\n"},
        {"rows cut short in the last table", DroppingRows(2, 2), right, kConnectionFailed,
         "table \"b\": its rows were cut short after 2 rows: Lost connection to server during "
         "query (error 2013)\n"},
        {"rows cut short in the first table", DroppingRows(1, 1), right, kConnectionFailed,
         "table \"a\": its rows were cut short after 1 row: Lost connection to server during "
         "query (error 2013)\n"},
        {"the password repeated by the server", RepeatingThePassword(wrong), wrong,
         kTableInfoNotRead,
         "connect to @ADDRESS@: Access denied: you sent '***' for 'app' (error 1045)" +
             kCheckLogin},
        // Connector/C keeps 511 bytes of a message: the password's first six bytes end it.
        {"the password cut short by the client", RepeatingThePassword(filler + wrong), wrong,
         kTableInfoNotRead,
         "connect to @ADDRESS@: Access denied: you sent '" + filler + "*** (error 1045)" +
             kCheckLogin},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(c.script);
        const e2e::Checkout checkout;
        support::writeSettings(checkout, support::SettingsJson()
                                             .user(c.script.user)
                                             .password(c.password)
                                             .host(server.Address())
                                             .charset("utf8")
                                             .text());
        const e2e::Result r = checkout.run({"-table", "a,b"});
        EXPECT_EQ(r.out, kStart + c.lines + kEnd);
        EXPECT_EQ(r.status, 1);
        std::string err = kCauseStart + c.err;
        if (const std::size_t at = err.find("@ADDRESS@"); at != std::string::npos) {
            err.replace(at, 9, server.Address());
        }
        if (const std::size_t at = err.find("@SETTINGS@"); at != std::string::npos) {
            err.replace(at, 10, support::settingsPath(checkout));
        }
        EXPECT_EQ(r.err, err);
        EXPECT_FALSE(Contains(r.out + r.err, c.password));
    }
}

// The lines of the names without a model come in the order of the names, whatever kind
// each is, and each once; the names of the database, which this server does not give,
// only lack their suggestions.
TEST(CausesOverFakeServer, LinesOfTheNamesWithoutAModelFollowTheOrderOfTheNames) {
    Server server(ReadingOnlySomeColumnsOf("a"));
    const e2e::Checkout checkout;
    support::writeSettings(checkout, support::SettingsJson()
                                         .user(Script().user)
                                         .password(Script().password)
                                         .host(server.Address())
                                         .charset("utf8")
                                         .text());
    const e2e::Result r = checkout.run({"-table", "a,nosuch,b,a,nosuch"});
    EXPECT_EQ(r.out,
              kStart + support::partlyReadableLine("a") + support::unmatchedLine("nosuch") + kEnd);
    EXPECT_EQ(r.err, support::partlyReadableCause("a") + support::unmatchedCause("nosuch", ""));
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace fake_mysql
