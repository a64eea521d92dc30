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

const char* const kSchema = R"sql(
CREATE DATABASE IF NOT EXISTS cp_cause;
CREATE TABLE IF NOT EXISTS cp_cause.cause_t (id INT COMMENT 'the key');
)sql";

// In an expected text: the server's port, and the settings file's path.
constexpr std::string_view kPort = "@PORT@";
constexpr std::string_view kSettings = "@SETTINGS@";

std::string filled(std::string text, std::string_view mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

struct CauseCase {
    const char* name;
    std::optional<std::string> settings;  // nullopt: no settings file
    std::string tables;
    std::string lines;  // between the start and the end line
    std::string err;    // the causes, "create_project: " before each
    int status;
    std::string password = "cp_secret_pw";  // what no output may show
};

class FailureCauses : public testing::Test {
  protected:
    static void SetUpTestSuite() { support::sql(kSchema); }

    static support::SettingsJson account() {
        return support::accountSettings(support::requireFixtureMariaDb(), "cp_cause");
    }
};

// The connection's failures, in the server's words with its error number; the settings
// file's, with its path and where and why; and runs that fail nothing write nothing there.
TEST_F(FailureCauses, EachFailureLineSaysWhyOnStandardError) {
    const std::string address = "connect to 127.0.0.1:@PORT@: ";
    const std::string denied = "Access denied for user 'cp_test'@'127.0.0.1' (using password: ";
    const std::string emptyUser =
        kCauseStart + "connect to 127.0.0.1:3306: the user name is empty\n";
    const std::string settings = kCauseStart + "settings @SETTINGS@: ";
    const std::string closed = std::to_string(support::closedPort());
    std::string escapes120;
    for (int i = 0; i < 120; ++i) {
        escapes120 += "\\u001b";
    }
    const CauseCase cases[] = {
        {"wrong password", account().password("Wr0ng-Pw!").text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + denied + "YES) (error 1045)\n", 1, "Wr0ng-Pw!"},
        // The server's words hold many an "e": they stay, as the password is no word of its
        // own there (the exact line is the check; a search for "e" would find the words).
        {"a wrong password of one letter", account().password("e").text(), "cause_t",
         kTableInfoNotRead, kCauseStart + address + denied + "YES) (error 1045)\n", 1, ""},
        {"a password equal to the user name",
         account().user("cp_cause_same").password("cp_cause_same").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Access denied for user '***'@'127.0.0.1' (using password: YES) (error 1045)\n",
         1, "cp_cause_same"},
        {"a password equal to the host name", account().password("127.0.0.1").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart +
             "connect to ***:@PORT@: Access denied for user 'cp_test'@'***' (using password: YES) "
             "(error 1045)\n",
         1, "127.0.0.1"},
        // The server repeats the user name with its own escape of ESC, "\001B".
        {"a password equal to a user name holding a control character",
         account().user("abc\\u001bdef").password("abc\\u001bdef").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "Access denied for user '***'@'127.0.0.1' (using password: YES) (error 1045)\n",
         1, "abc\\001Bdef"},
        // 120 of them make the message longer than the 511 bytes Connector/C keeps: it ends
        // inside the repeated name, in the middle of its escapes.
        {"a password equal to a user name that the message cuts short",
         account().user(escapes120).password(escapes120).text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + "Access denied for user '*** (error 1045)\n", 1, "\\001B"},
        // Only the password whole is hidden: the names it holds are no password.
        {"a password holding the user and host names, which stay",
         account().password("cp_test@127.0.0.1").text(), "cause_t", kTableInfoNotRead,
         kCauseStart + address + denied + "YES) (error 1045)\n", 1, "cp_test@127.0.0.1"},
        {"nothing listens at the port",
         support::accountSettings(support::requireFixtureMariaDb(), "cp_cause", closed).text(),
         "cause_t", kTableInfoNotRead,
         kCauseStart + "connect to 127.0.0.1:@CLOSED@: Can't connect to server on '127.0.0.1' "
                       "(115) (error 2002)\n",
         1},
        {"a database that does not exist", account().dbName("cp_cause_nosuch").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address + "Unknown database 'cp_cause_nosuch' (error 1049)\n", 1},
        {"every SET NAMES entry refused", account().charset("utf8x,ucs2,").text(), "cause_t",
         kTableInfoNotRead,
         kCauseStart + address +
             "no character set of the list was accepted: Variable 'character_set_client' can't "
             "be set to the value of 'ucs2' (error 1231)\n",
         1},
        {"a refused SET NAMES entry, then an accepted one",
         account().charset("utf8x,utf8mb4").text(), "cause_t", "", "", 0},
        {"a name that matches no table", account().text(), "cause_t,cause_nosuch",
         support::unmatchedLine("cause_nosuch"),
         support::unmatchedCause("cause_nosuch", "cp_cause"), 1},
        {"settings: a trailing comma", "{" + account().members() + ",\n}", "cause_t",
         kTableInfoNotRead,
         settings +
             "not valid JSON at line 2, column 1: expected a member name in double quotes, "
             "found \"}\"\n" +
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
             kCauseStart + address + denied + "NO) (error 1045)\n",
         1},
        {"settings: a member of the wrong kind that nothing needs",
         "{" + account().dbName(std::nullopt).members() + ",\"DbName\":null}", "cause_t", "", "",
         0},
    };
    const support::MariaDb& server = support::requireFixtureMariaDb();
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Checkout checkout;
        if (c.settings) {
            support::writeSettings(checkout, *c.settings);
        } else {
            std::filesystem::remove(support::settingsPath(checkout));
        }
        const e2e::Result r = checkout.run({"-table", c.tables});
        EXPECT_EQ(r.out, kStart + c.lines + kEnd);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, filled(filled(filled(c.err, kPort, server.port), kSettings,
                                       support::settingsPath(checkout)),
                                "@CLOSED@", closed));
        // The password of the settings, whatever the server repeated.
        if (!c.password.empty()) {
            EXPECT_EQ((r.out + r.err).find(c.password), std::string::npos) << c.password;
        }
    }
}

}  // namespace
