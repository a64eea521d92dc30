// The command against the fixture's MariaDB: each failure line of the database step and
// of the settings file comes with one line on standard error that says why, in the
// server's or the library's words; standard output and the status are as they always
// were, a run without a failure line writes nothing there, and no output shows the
// password, also when the server repeats a user or host name that the password holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using support::kCauseStart;
using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;
using support::kWarningStart;

// The schema runs against a server that may still hold it from an earlier run, so each CREATE has
// IF NOT EXISTS and the GRANT can be repeated. An account that exists already keeps its old
// password, so changing the password here also needs the old account dropped. The grant covers
// cp_cause alone: that is what makes a login to the database mysql fail with error 1044. The one
// table, cause_t, is the name the "did you mean" answers must find.
const char* const kSchema = R"sql(
CREATE DATABASE IF NOT EXISTS cp_cause;
CREATE TABLE IF NOT EXISTS cp_cause.cause_t (id INT COMMENT 'the key');
CREATE USER IF NOT EXISTS 'cp_cause_one_db'@'%' IDENTIFIED BY 'Qx7-Zk9!';
GRANT SELECT ON cp_cause.* TO 'cp_cause_one_db'@'%';
)sql";

// In an expected text: the server's port, and the settings file's path.
constexpr std::string_view kPort = "@PORT@";
// The path belongs to the checkout that each case creates for itself, so the table of cases can
// only hold a mark for it.
constexpr std::string_view kSettings = "@SETTINGS@";

std::string filled(std::string text, std::string_view mark, const std::string& value) {
    // The search goes on behind the inserted value, not at its start: a mark found at 10 and
    // replaced by "3307" resumes at 14. A value that itself contained the mark would otherwise be
    // replaced again without end.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

// One run of the command and what it must give. The cases fill the members by position, so a new
// member belongs at the end with a default, as password has, or every case must be changed.
struct CauseCase {
    const char* name;
    std::optional<std::string> settings;  // nullopt: no settings file
    // The whole argument of -table, with the names separated by commas. A blank after a comma is
    // passed on as part of the name, which one case relies on.
    std::string tables;
    std::string lines;  // between the start and the end line
    // Compared whole and in order once the marks are filled, so an empty text demands that
    // standard error stays empty.
    std::string err;    // the causes, "create_project: " before each
    // In the table, 1 goes with a failure line and 0 with none; a warning alone leaves it at 0.
    int status;
    // A case that puts another password in the settings names it here. An empty text turns the
    // search off, as for the password "e", which the server's ordinary words contain.
    std::string password = "cp_secret_pw";  // what no output may show
};

class FailureCauses : public testing::Test {
  protected:
    // GoogleTest calls this once before the first test of the suite, so the database, the table
    // and the second account are there before any case connects.
    static void SetUpTestSuite() { support::sql(kSchema); }

    // Each call builds new settings for the fixture's account and cp_cause, so what one case
    // changes does not reach another. text() gives the whole JSON object; members() gives it
    // without the braces, for cases that add members or break the syntax themselves.
    static support::SettingsJson account() {
        return support::accountSettings(support::requireFixtureMariaDb(), "cp_cause");
    }
};

// The connection's failures, in the server's words with its error number; the settings
// file's, with its path and where and why; and runs that fail nothing write nothing there.
TEST_F(FailureCauses, EachFailureLineSaysWhyOnStandardError) {
    const std::string address = "connect to 127.0.0.1:@PORT@: ";
    // Left open before YES or NO, which the server chooses by whether a password was sent. The
    // case with the number 4711 as password expects NO, because that member sets nothing and the
    // login goes out without one.
    const std::string denied = "Access denied for user 'cp_test'@'127.0.0.1' (using password: ";
    const std::string checkLogin =
        "; the server refused the login: check \"UserName\" and \"Password\" in @SETTINGS@\n";
    const std::string emptyUser = kCauseStart +
                                  "connect to 127.0.0.1:3306: the user name is empty; set "
                                  "\"UserName\" in @SETTINGS@\n";
    const std::string settings = kCauseStart + "settings @SETTINGS@: ";
    const std::string noCharset = kCauseStart + address + "no character set was given; ";
    // Starts with the closing quote because the case puts the DbName value directly before it:
    // "cp_cause?timeout=1ms" and then this text.
    const std::string tookTheCharset =
        "\") in @SETTINGS@ begins the connection's parameters and took the character set's: "
        "write the database name alone\n";
    // Names no address after "connect", unlike the other connection causes, since the Host gives
    // no usable port. The case appends the Host value in quotes.
    const std::string noHostPort = kCauseStart +
                                   "connect: the port is not a number from 1 to 65535; "
                                   "\"Host\" in @SETTINGS@ is ";
    const std::string writeHostPort =
        ", which is no host:port: write the host alone or host:port, as \"127.0.0.1:3306\"\n";
    // Taken once, so that the settings of a case and the text expected from it name the same port.
    const std::string closed = std::to_string(support::closedPort());
    const std::string port = support::requireFixtureMariaDb().port;
    // Each round adds the six characters of a JSON escape, which the settings reader turns into
    // one ESC byte. The name is thus 120 bytes long, but the server repeats each byte as the five
    // characters "\001B", 600 in all, which is past the 511 that are kept.
    std::string escapes120;
    for (int i = 0; i < 120; ++i) {
        escapes120 += "\\u001b";
    }
    const CauseCase cases[] = {
        {"wrong password", account().password("Wr0ng-Pw!").text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + denied + "YES) (error 1045)" + checkLogin, 1, "Wr0ng-Pw!"},
        // The server's words hold many an "e": they stay, as the password is no word of its
        // own there (the exact line is the check; a search for "e" would find the words).
        {"a wrong password of one letter", account().password("e").text(), "cause_t",
         kTableInfoNotRead, kCauseStart + address + denied + "YES) (error 1045)" + checkLogin, 1,
         ""},
        {"a password equal to the user name",
         account().user("cp_cause_same").password("cp_cause_same").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Access denied for user '***'@'127.0.0.1' (using password: YES) (error 1045)" +
             checkLogin,
         1, "cp_cause_same"},
        {"a password equal to the host name", account().password("127.0.0.1").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart +
             "connect to ***:@PORT@: Access denied for user 'cp_test'@'***' (using password: YES) "
             "(error 1045)" +
             checkLogin,
         1, "127.0.0.1"},
        // The server repeats the user name with its own escape of ESC, "\001B".
        {"a password equal to a user name holding a control character",
         account().user("abc\\u001bdef").password("abc\\u001bdef").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Access denied for user '***'@'127.0.0.1' (using password: YES) (error 1045)" +
             checkLogin,
         1, "abc\\001Bdef"},
        // 120 of them make the message longer than the 511 bytes Connector/C keeps: it ends
        // inside the repeated name, in the middle of its escapes.
        {"a password equal to a user name that the message cuts short",
         account().user(escapes120).password(escapes120).text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + "Access denied for user '*** (error 1045)" + checkLogin, 1,
         "\\001B"},
        // Only the password whole is hidden: the names it holds are no password.
        {"a password holding the user and host names, which stay",
         account().password("cp_test@127.0.0.1").text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + denied + "YES) (error 1045)" + checkLogin, 1, "cp_test@127.0.0.1"},
        // The system's words, not the library's in-progress code "(115)".
        {"nothing listens at the port",
         support::accountSettings(support::requireFixtureMariaDb(), "cp_cause", closed).text(),
         "cause_t", kTableInfoNotRead,
         kCauseStart + "connect to 127.0.0.1:@CLOSED@: Can't connect to server on '127.0.0.1': "
                       "connection refused (error 2002); is a MySQL server listening on "
                       "127.0.0.1:@CLOSED@? check \"Host\" in @SETTINGS@ (host:port; 3306 when "
                       "no port is given)\n",
         1},
        {"a database that does not exist", account().dbName("cp_cause_nosuch").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Unknown database 'cp_cause_nosuch' (error 1049); the server has no database "
             "\"cp_cause_nosuch\": check \"DbName\" in @SETTINGS@\n",
         1},
        {"a database the account may not use",
         account().user("cp_cause_one_db").password("Qx7-Zk9!").dbName("mysql").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Access denied for user 'cp_cause_one_db'@'%' to database 'mysql' (error 1044); the "
             "account may not use a database \"mysql\" (or there is none of that name): check "
             "\"DbName\" in @SETTINGS@, or grant the account access to it\n",
         1, "Qx7-Zk9!"},
        {"every SET NAMES entry refused", account().charset("utf8x,ucs2,").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "no character set of the list was accepted: Variable 'character_set_client' can't "
             "be set to the value of 'ucs2' (error 1231); the server knows none of the character "
             "sets of \"utf8x,ucs2,\": check \"Charset\" in @SETTINGS@, as \"utf8mb4\"\n",
         1},
        {"a refused SET NAMES entry, then an accepted one",
         account().charset("utf8x,utf8mb4").text(), "cause_t", "", "", 0},
        {"no Charset", account().charset(std::nullopt).text(), "cause_t", kTableInfoNotRead,
         noCharset + "set \"Charset\" in @SETTINGS@, as \"utf8mb4\"\n", 1},
        {"an empty Charset", account().charset("").text(), "cause_t", kTableInfoNotRead,
         noCharset + "set \"Charset\" in @SETTINGS@, as \"utf8mb4\"\n", 1},
        {"a \"?\" in DbName takes the character set's parameter",
         account().dbName("cp_cause?timeout=1ms").text(), "cause_t", kTableInfoNotRead,
         noCharset + "the \"?\" in \"DbName\" (\"cp_cause?timeout=1ms" + tookTheCharset, 1},
        {"a DbName ending in \"?\"", account().dbName("cp_cause?").text(), "cause_t",
         kTableInfoNotRead, noCharset + "the \"?\" in \"DbName\" (\"cp_cause?" + tookTheCharset, 1},
        {"a Host with a blank after the port", account().host("127.0.0.1:" + port + " ").text(),
         "cause_t", kTableInfoNotRead,
         noHostPort + "\"127.0.0.1:" + port + " \"" +
             ", which is no host:port (it has a blank at one end): write the host alone or "
             "host:port, as \"127.0.0.1:3306\"\n",
         1},
        {"a Host written as the data source name writes it",
         account().host("tcp(127.0.0.1:" + port + ")").text(), "cause_t", kTableInfoNotRead,
         noHostPort + "\"tcp(127.0.0.1:" + port + ")\"" + writeHostPort, 1},
        {"a name that matches no table, nor resembles one", account().text(),
         "cause_t,cause_nosuch", support::unmatchedLine("cause_nosuch"),
         support::unmatchedCause("cause_nosuch", "cp_cause"), 1},
        {"a name one letter off, and one in another case", account().text(),
         "cause_x,Cause_T,cause_t",
         support::unmatchedLine("cause_x") + support::unmatchedLine("Cause_T"),
         support::unmatchedCause("cause_x", "cp_cause", "did you mean \"cause_t\"?") +
             support::unmatchedCause("Cause_T", "cp_cause", "did you mean \"cause_t\"?"),
         1},
        {"a name after \", \"", account().text(), "cause_t, cause_t",
         support::unmatchedLine(" cause_t"),
         support::unmatchedCause(" cause_t", "cp_cause",
                                 "the name begins with a blank, which is part of it: separate "
                                 "the names by \",\" alone; did you mean \"cause_t\"?"),
         1},
        {"no DbName: the names of every database are offered",
         account().dbName(std::nullopt).text(), "cause_x", support::unmatchedLine("cause_x"),
         support::unmatchedCause("cause_x", "", "did you mean \"cause_t\"?"), 1},
        {"settings: a trailing comma", "{" + account().members() + ",\n}", "cause_t",
         kTableInfoNotRead,
         settings +
             "not valid JSON at line 2, column 1: expected a member name in double quotes, "
             "found \"}\": a trailing comma stands before it, which JSON does not allow\n" +
             emptyUser,
         1},
        {"settings: a comment", "{" + account().members() + "\n// the shop\n}", "cause_t",
         kTableInfoNotRead,
         settings +
             "not valid JSON at line 2, column 1: expected \",\" or \"}\", found \"/\": JSON has "
             "no comments\n" +
             emptyUser,
         1},
        {"settings: the password in single quotes, never shown",
         "{\"UserName\":\"cp_test\",\"Password\":'cp_secret_pw'}", "cause_t", kTableInfoNotRead,
         settings + "not valid JSON at line 1, column 34: expected a value, found \"'\"\n" +
             emptyUser,
         1},
        {"settings: no file", std::nullopt, "cause_t", kTableInfoNotRead,
         settings + "the file was missing and is now created empty, so every setting is empty\n" +
             emptyUser,
         1},
        {"settings: an empty file", "", "cause_t", kTableInfoNotRead,
         settings + "the file is empty, which is not valid JSON, so every setting is empty\n" +
             emptyUser,
         1},
        {"settings: a top-level array", "[" + account().text() + "]", "cause_t", kTableInfoNotRead,
         settings + "the text is an array, not an object, so it sets nothing\n" + emptyUser, 1},
        {"settings: a password that is a number",
         "{" + account().password(std::nullopt).members() + ",\"password\":4711}", "cause_t",
         kTableInfoNotRead,
         settings + "the member \"password\" is a number, not a string, so it sets nothing\n" +
             kCauseStart + address + denied + "NO) (error 1045)" + checkLogin,
         1},
        {"settings: a member of the wrong kind that nothing needs",
         "{" + account().dbName(std::nullopt).members() + ",\"DbName\":null}", "cause_t", "", "",
         0},
        // Members the reader does not read that resemble one it does: beside a failure
        // they join the causes, in a run that works they are its notes.
        {"settings: User for UserName",
         "{" + account().user(std::nullopt).members() + ",\"User\":\"cp_test\"}", "cause_t",
         kTableInfoNotRead,
         settings + "the member \"User\" is not read; did you mean \"UserName\"?\n" + kCauseStart +
             address + "the user name is empty; set \"UserName\" in @SETTINGS@\n",
         1},
        {"settings: Port beside a Host without one",
         "{" + account().host("127.0.0.1:" + closed).members() + ",\"Port\":" + port + "}",
         "cause_t", kTableInfoNotRead,
         settings +
             "the member \"Port\" is not read; the port belongs in \"Host\", as "
             "\"127.0.0.1:3306\"\n" +
             kCauseStart +
             "connect to 127.0.0.1:@CLOSED@: Can't connect to server on "
             "'127.0.0.1': connection refused (error 2002); is a MySQL server "
             "listening on 127.0.0.1:@CLOSED@? check \"Host\" in @SETTINGS@ "
             "(host:port; 3306 when no port is given)\n",
         1},
        {"settings: Pwd, Datbase and Hots in a run that works",
         "{" + account().members() +
             ",\"Pwd\":\"x\",\"Datbase\":\"y\",\"Hots\":\"z\","
             "\"Comment\":\"other members stay silent\"}",
         "cause_t", "",
         kWarningStart +
             "settings @SETTINGS@: the member \"Pwd\" is not read; "
             "did you mean \"Password\"?\n" +
             kWarningStart +
             "settings @SETTINGS@: the member \"Datbase\" is not read; did you "
             "mean \"DbName\"?\n",
         0},
    };
    const support::MariaDb& server = support::requireFixtureMariaDb();
    for (const CauseCase& c : cases) {
        // Adds the case's name to any failure reported in this round of the loop, since all cases
        // share the same checks.
        SCOPED_TRACE(c.name);
        // A new checkout for each case: a run may create the settings file itself, as in the case
        // without one, and that must not be found by the next case.
        e2e::Checkout checkout;
        // Tests whether there is a text, not whether it is empty: "" writes an empty file, while
        // nullopt leaves no file, and the two have different causes.
        if (c.settings) {
            support::writeSettings(checkout, *c.settings);
        } else {
            // Does nothing when the file is not there, so it holds whether or not the checkout
            // came with one.
            std::filesystem::remove(support::settingsPath(checkout));
        }
        const e2e::Result r = checkout.run({"-table", c.tables});
        // EXPECT and not ASSERT, so one case that differs does not keep the later ones from
        // running.
        EXPECT_EQ(r.out, kStart + c.lines + kEnd);
        EXPECT_EQ(r.status, c.status);
        // The marks are filled only now, when the checkout's path is known. The port goes in
        // first, then the path, then the closed port, and each pass also searches what the earlier
        // ones inserted, so no value may contain a later mark.
        EXPECT_EQ(r.err, filled(filled(filled(c.err, kPort, server.port), kSettings,
                                       support::settingsPath(checkout)),
                                "@CLOSED@", closed));
        // The password of the settings, whatever the server repeated.
        if (!c.password.empty()) {
            // Not covered by the comparisons above, which would accept a password that had been
            // written into the expected text by mistake. For the name cut short, a single escape
            // is searched for, so that not even a piece of the password may remain.
            EXPECT_EQ((r.out + r.err).find(c.password), std::string::npos) << c.password;
        }
    }
}

}  // namespace
