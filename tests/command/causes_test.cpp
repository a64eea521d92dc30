// The line on standard error beside a failure line: one line, the command's prefix, and no
// piece of the password, whatever the text around it repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/causes.hpp"
#include "support/command_printers.hpp"

namespace {

using create_project::causeLine;

struct CauseCase {
    const char* name;
    std::string why;
    std::vector<std::string> secrets;
    std::string shown;  // after "create_project: ", before the line feed
};

TEST(Causes, HidesEveryPieceOfASecretAndStaysOneLine) {
    const std::string notShown = "the cause is not shown, as it would show the password";
    const CauseCase cases[] = {
        {"nothing secret", "connect to db:3306: refused", {}, "connect to db:3306: refused"},
        {"the secret whole, twice", "pw hunter2 and hunter2.", {"hunter2"}, "pw *** and ***."},
        {"the user name repeated as the password",
         "Access denied for user 'app'@'10.0.0.1'",
         {"app"},
         "Access denied for user '***'@'10.0.0.1'"},
        {"the host name the password holds",
         "connect to 127.0.0.1:3306: denied for 'u'@'127.0.0.1'",
         {"pw@127.0.0.1"},
         "connect to ***:3306: denied for 'u'@'***'"},
        {"a secret cut short by the server",
         "you sent Secret-p",
         {"Secret-pw-4711"},
         "you sent ***"},
        {"three bytes of a long secret stay", "abc abcd", {"xabcdx"}, "abc ***"},
        {"a short secret only as a whole word",
         "cab dab ab a b ab1 _ab",
         {"ab"},
         "cab dab *** a b ab1 _***"},
        // The server's words hold every letter: a password of one of them stays where it
        // stands inside a word, and is hidden where it stands alone.
        {"a one-letter secret inside words",
         "connect to db:3306: Access denied for user 'e'@'10.0.0.1' (using password: YES)",
         {"e"},
         "connect to db:3306: Access denied for user '***'@'10.0.0.1' (using password: YES)"},
        {"a short secret at either end and beside other bytes",
         "e e-mail e1 1e \xC3\xA9"
         "e",
         {"e"},
         "*** ***-mail e1 1e \xC3\xA9***"},
        {"three bytes whole", "abcd abc xabc abc", {"abc"}, "abcd *** xabc ***"},
        {"neighbouring pieces of two secrets",
         "xxsecretyyother",
         {"secret", "other"},
         "xx***yy***"},
        {"control characters escaped",
         "table \"a\nb\x01\": gone\r\t",
         {},
         "table \"a\\nb\\x01\": gone\\r\\t"},
        {"DEL escaped", "table \"a\x7F[2J\"", {}, "table \"a\\x7f[2J\""},
        {"C1 and a bidirectional override escaped",
         "table \"a\xC2\x9B"
         "2J\xE2\x80\xAE"
         "b\"",
         {},
         "table \"a\\u009b2J\\u202eb\""},
        {"a secret of stars", "x * y", {"*"}, notShown},
        {"a secret that an escape spells", "a \n b", {"\\n"}, notShown},
        {"secrets that even the words and the marker would show", "x * y", {"*", "the c"}, ""},
        {"an empty why", "", {"pw"}, ""},
    };
    for (const CauseCase& c : cases) {
        EXPECT_EQ(causeLine(c.why, c.secrets), "create_project: " + c.shown + "\n") << c.name;
    }
}

}  // namespace
