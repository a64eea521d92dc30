// The line on standard error beside a failure line: one line, the command's prefix, and no
// form of the password (raw, as the server escapes it, as the line escapes it, cut short),
// while everything else stands as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/causes.hpp"
#include "support/command_printers.hpp"

namespace {

using create_project::causeLine;

// One row is one call of causeLine with the whole text expected back. The tables fill the fields
// by position, and why and shown have the same type, so swapping the two would still compile and
// turn the check around.
struct CauseCase {
    const char* name;
    std::string why;
    // The order carries no meaning: one row lists "pw" ahead of "cd:pw", and 'cd:pw' must still
    // become a single ***, not cd:***. An empty list leaves escaping as the only change to the
    // text.
    std::vector<std::string> secrets;
    // Compared character for character, so an expected escape is written with a doubled backslash:
    // "\\n" here is a backslash and an n, while "\n" in why is a real line feed.
    std::string shown;  // after "create_project: ", before the line feed
};

// Joining the prefix and the line feed here makes each row check them too: an empty shown still
// demands "create_project: " and a line feed. EXPECT_EQ lets the loop go on after a failed row,
// and the name tells which row it was, since they all fail at this one line.
void expectShown(const CauseCase& c) {
    EXPECT_EQ(causeLine(c.why, c.secrets), "create_project: " + c.shown + "\n") << c.name;
}

// Stops just before the opening quote, so that a row appends the quoted name itself. Its own words
// matter as well: the one-letter secret "e" must leave "connect" and "denied" as they are.
const std::string kDenied = "connect to db:3306: Access denied for user ";

// Some literals are split because a hex escape takes in as many hex digits as follow: "\x1bdef"
// would be read as one oversized escape, not as ESC and "def".
TEST(Causes, HidesEveryFormOfTheSecret) {
    // A message as long as Connector/C keeps, cut inside the repeated name.
    const std::string filler(480, 'x');
    // With "pwsec" behind it the quoted name is 100 characters long, and a mere beginning of the
    // password at its end is hidden. The short name 'pluxo' in ShowsEverythingElse stays, though
    // it too begins its password.
    const std::string longHost(95, 'h');
    const std::string longName(100, 'n');
    // Two rows worth tracing. The secret of two ESC bytes is spelled \001B\001B by the server, so
    // a message ending in \001B\00 holds one whole escape and part of the next, and both go. The
    // bytes F0 9F 98 80 read one by one as Latin-1 give U+00F0, which is C3 B0 in UTF-8, then
    // \009F, \0098 and \0080. For the short word "ab", a letter before it or a digit after it
    // keeps it, while an underscore before it does not.
    const CauseCase cases[] = {
        {"the secret whole, twice", "pw hunter2 and hunter2.", {"hunter2"}, "pw *** and ***."},
        {"the user name repeated as the password",
         kDenied + "'app'@'10.0.0.1'",
         {"app"},
         kDenied + "'***'@'10.0.0.1'"},
        {"the host name the password holds",
         "connect to 127.0.0.1:3306: for 'u'@'127.0.0.1'",
         {"127.0.0.1"},
         "connect to ***:3306: for 'u'@'***'"},
        {"a password of @ / : ?",
         kDenied + "'a@b/c:d?e'@'h' to database 'a@b/c:d?e'",
         {"a@b/c:d?e"},
         kDenied + "'***'@'h' to database '***'"},
        {"the part of the user name after its colon, with the password",
         "user 'cd:pw' and pw",
         {"pw", "cd:pw"},
         "user '***' and ***"},
        {"an escape of the server's: four digits",
         kDenied + "'abc\\001Bdef'@'localhost'",
         {"abc\x1b"
          "def"},
         kDenied + "'***'@'localhost'"},
        {"the server's escapes of DEL and C1",
         kDenied + "'a\\007Fb\\0085c'",
         {"a\x7f"
          "b\xc2\x85"
          "c"},
         kDenied + "'***'"},
        {"the server's ? for each byte beyond U+FFFF",
         kDenied + "'u????v'",
         {"u\xf0\x9f\x98\x80v"},
         kDenied + "'***'"},
        {"the server's escapes by byte",
         "Invalid utf8mb3 character string: 'd\\x1B\\xC3\\xA9b'",
         {"d\x1b\xc3\xa9"
          "b"},
         "Invalid utf8mb3 character string: '***'"},
        {"the server's bytes read as Latin-1",
         "Incorrect database name '\xc3\xb0\\009F\\0098\\0080d'",
         {"\xf0\x9f\x98\x80"
          "d"},
         "Incorrect database name '***'"},
        {"the line's own escape",
         "user 'abc\x1b"
         "def' and 'a\xe2\x80\xae"
         "b'",
         {"abc\x1b"
          "def",
          "a\xe2\x80\xae"
          "b"},
         "user '***' and '***'"},
        {"the line's own escape, already in the text",
         "user 'abc\\x1bdef'",
         {"abc\x1b"
          "def"},
         "user '***'"},
        {"a short password that is no word", "ab#!cd and #!", {"#!"}, "ab***cd and ***"},
        {"a short password as a word",
         "cab dab ab a b ab1 _ab",
         {"ab"},
         "cab dab *** a b ab1 _***"},
        {"a beginning of it ending a message cut short",
         kDenied + "'" + filler + "Secr (error 1045)",
         {"Secret-pw"},
         kDenied + "'" + filler + "*** (error 1045)"},
        {"a beginning of its escapes ending a message cut short",
         kDenied + "'" + filler + "\\001B\\00 (error 1045)",
         {"\x1b\x1b"},
         kDenied + "'" + filler + "*** (error 1045)"},
        {"a beginning of it before the server's mark of a cut",
         "string: '\\x1B\\x1B\\...' (error 1300)",
         {"\x1b\x1b\x1b\x1b"},
         "string: '***...' (error 1300)"},
        {"a beginning of it ending a long name",
         "Unknown server host '" + longHost + "pwsec' (-2)",
         {"pwsecret"},
         "Unknown server host '" + longHost + "***' (-2)"},
        {"an ending of it after the mark of a cut",
         "you sent '...et-pw' for 'app'",
         {"Secret-pw"},
         "you sent '...***' for 'app'"},
        {"an ending of it opening a long name",
         "name 'et-pw" + longName + "'",
         {"Secret-pw"},
         "name '***" + longName + "'"},
        {"neighbouring secrets", "xxsecretyyother", {"secret", "other"}, "xx***yy***"},
    };
    for (const CauseCase& c : cases) {
        expectShown(c);
    }
}

// Guards against hiding too much: 'abcd' stays beside the password "abcdef" because the message is
// short and bears no mark of a cut, whereas the four letters "Secr" at the end of the long message
// above are hidden.
TEST(Causes, ShowsEverythingElse) {
    // The same length as in the test above, so the message is again long enough to count as cut,
    // but this time its end matches no beginning of the password.
    const std::string filler(480, 'x');
    const CauseCase cases[] = {
        {"nothing secret", "connect to db:3306: refused", {}, "connect to db:3306: refused"},
        {"the database beside a password that begins like it",
         "table \"t\": the database \"pluxo\" holds no table; to database 'pluxo_dev'",
         {"Pluxo#2027pw"},
         "table \"t\": the database \"pluxo\" holds no table; to database 'pluxo_dev'"},
        {"the words beside a password that ends like them",
         kDenied + "'app'@'h' (using password: YES); the user, password, host or database",
         {"wrong-pass"},
         kDenied + "'app'@'h' (using password: YES); the user, password, host or database"},
        {"a user name that shares letters with the password",
         kDenied + "'abc'@'abcd'",
         {"abcdef"},
         kDenied + "'abc'@'abcd'"},
        {"a short name that begins like the password",
         "Unknown database 'pluxo'",
         {"pluxo2027"},
         "Unknown database 'pluxo'"},
        {"a long message that ends in no piece of it",
         kDenied + "'" + filler + "' (error 1045)",
         {"y-pw"},
         kDenied + "'" + filler + "' (error 1045)"},
        {"three bytes of a long secret", "abc abcd", {"xabcdx"}, "abc abcd"},
        // A long cause in the command's own words (a long table name) was cut by nobody: its
        // first and last words stay, though the password begins and ends like them.
        {"a long cause in the command's own words",
         "table \"" + std::string(600, 'n') +
             "\": the database \"pluxo\" holds no table of that name that the account may see",
         {"eat-secret"},
         "table \"" + std::string(600, 'n') +
             "\": the database \"pluxo\" holds no table of that name that the account may see"},
        // The server's words hold many an "e": a password of one of them is hidden only
        // where it stands alone.
        {"a one-letter secret inside words",
         kDenied + "'e'@'10.0.0.1' (using password: YES)",
         {"e"},
         kDenied + "'***'@'10.0.0.1' (using password: YES)"},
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
        {"an empty why", "", {"pw"}, ""},
    };
    for (const CauseCase& c : cases) {
        expectShown(c);
    }
}

// A secret the marker itself spells: the cause goes, in words, else as the marker alone,
// else as nothing.
TEST(Causes, NotShownWhenTheMarkerWouldShowTheSecret) {
    // Must match the words causeLine falls back to. The last row below also relies on them
    // containing "the c".
    const std::string notShown = "the cause is not shown, as it would show the password";
    // In the first row *** would itself show the secret "*", so the words stand in. In the second
    // the secret, a backslash and an n, appears only once the line feed is escaped, so hiding has
    // to cover the escaped text too. In the third "the c" rules out the words and "*" rules out
    // the marker, which leaves nothing after the prefix.
    const CauseCase cases[] = {
        {"a secret of stars", "x * y", {"*"}, notShown},
        {"a secret the line's escape spells", "a \n b", {"\\n"}, "a *** b"},
        {"secrets that even the words and the marker would show", "x * y", {"*", "the c"}, ""},
    };
    for (const CauseCase& c : cases) {
        expectShown(c);
    }
}

}  // namespace
