/*
 * Checks the way from the settings to the endpoint a client connects with: the settings are joined
 * into one data source name, the name is read back into its parts, and the parts are checked and
 * turned into an endpoint. Joining escapes nothing, so a setting that holds a delimiter can come
 * back in a different part, and the tables pin where it goes. The reader accepts ports and
 * networks that only the endpoint step refuses, so those cases appear in both tables with
 * different results. The last tests run the whole way through serverAccessFor, which also lists
 * the passwords as secrets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "create_project/dsn.hpp"
#include "support/command_printers.hpp"

namespace {

using namespace create_project;

// Why the reader rejects a name: the words it gives, none of them taken from the name.
constexpr std::string_view kNoSlash = "the data source name has no \"/\" before the database name";
// The last "/" is sought in the whole text, parameters included. A Charset of "utf8/x" forms
// "u:p@tcp(h)/d?charset=utf8/x", where the character before the last "/" is "8" and not ")".
constexpr std::string_view kNotClosed =
    "the address in the data source name is not closed by \")\" just before the last \"/\"";
// Only the charset value is held to this: "charset=utf8%4" is rejected, while "x=%zz" in another
// parameter is passed over.
constexpr std::string_view kBadEscape =
    "the charset parameter holds a \"%\" without two hexadecimal digits after it";

// expected: what the name reads as; nullopt: rejected for `reason`.
void expectParsed(std::string_view dsn, const std::optional<DataSource>& expected,
                  std::string_view reason, const std::string& name) {
    // A failure inside this helper is reported at the helper's own lines, so the trace adds the
    // row's name and the text that was read. The brackets make an empty text or a blank at its end
    // visible.
    SCOPED_TRACE(name + " [" + std::string(dsn) + "]");
    const tool::Expected<DataSource> got = parseDsn(dsn);
    // The assertions below end this function before an Expected without the wanted content is
    // opened. They leave only the helper, so the caller's loop still goes on to the next row.
    if (expected) {
        ASSERT_TRUE(got) << got.error().text;
        EXPECT_EQ(*got, *expected);
    } else {
        // The message after the assertion is evaluated only when it fails, that is when a value is
        // there, so opening got here is sound.
        ASSERT_FALSE(got) << testing::PrintToString(*got);
        EXPECT_EQ(got.error().text, reason);
    }
}

// Five settings and the four fixed pieces ":", "@tcp(", ")/" and "?charset=" make the nine.
TEST(Dsn, FormDsnJoinsTheNinePiecesUnchanged) {
    EXPECT_EQ(formDsn({"app", "", "db:3307", "shop", "utf8mb4"}),
              "app:@tcp(db:3307)/shop?charset=utf8mb4");
    // Empty settings leave the fixed pieces standing. The default address is filled in by the
    // reader, not here.
    EXPECT_EQ(formDsn({}), ":@tcp()/?charset=");
    // Delimiters inside a setting go in as they are, so the result need not read back as the same
    // settings.
    EXPECT_EQ(formDsn({"a:b", "p@/%", "h@x", "d/b", "c&x=1"}),
              "a:b:p@/%@tcp(h@x)/d/b?charset=c&x=1");
}

// The members of cfg come as user name, password, host, database, charset. Those of expected have
// the network after the password, and the host split into host and port.
struct SettingsCase {
    const char* name;
    Settings cfg;
    std::optional<DataSource> expected;
    // Compared only when expected is nullopt; rows that parse leave it empty.
    std::string_view reason = {};
};

// What the client reads back from the name formed from each group of settings.
TEST(Dsn, ParseDsnReadsBackFormedNames) {
    // The rows follow from where the reader cuts: at the last "/", before it at the last "@", and
    // in the account at the first ":". So "a:b:c@tcp(h:1)/d" gives user "a" and password "b:c". In
    // "u:p@tcp(h@x)/d" the last "@" stands inside the host: the password becomes "p@tcp(h", and
    // "x)", having no "(", is taken as the network with the default address.
    const SettingsCase cases[] = {
        {"the example",
         {"app", "", "db:3307", "shop", "utf8mb4"},
         DataSource{"app", "", "tcp", "db", "3307", "shop", "utf8mb4"}},
        {"all empty: default address", {}, DataSource{"", "", "tcp", "127.0.0.1", "3306", "", ""}},
        {"host without port",
         {"u", "p", "db", "", "utf8"},
         DataSource{"u", "p", "tcp", "db", "3306", "", "utf8"}},
        {"empty port stays empty",
         {"u", "p", "db:", "", "utf8"},
         DataSource{"u", "p", "tcp", "db", "", "", "utf8"}},
        {"port not checked here",
         {"u", "p", "db:x", "", "utf8"},
         DataSource{"u", "p", "tcp", "db", "x", "", "utf8"}},
        {"colon in user name moves to password",
         {"a:b", "c", "h:1", "d", "utf8"},
         DataSource{"a", "b:c", "tcp", "h", "1", "d", "utf8"}},
        {"password holds anything",
         {"u", "p:@(/)?&=%", "h:1", "d", "utf8"},
         DataSource{"u", "p:@(/)?&=%", "tcp", "h", "1", "d", "utf8"}},
        {"@ in host ends the account there",
         {"u", "p", "h@x", "d", "utf8"},
         DataSource{"u", "p@tcp(h", "x)", "127.0.0.1", "3306", "d", "utf8"}},
        {"/ in DbName rejected", {"u", "p", "h", "a/b", "utf8"}, std::nullopt, kNotClosed},
        {"/ in Charset rejected", {"u", "p", "h", "d", "utf8/x"}, std::nullopt, kNotClosed},
        {"plus and escapes decoded",
         {"u", "p", "h", "d", "a+b%2Cc%e6%95%b0"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "a b,c\xE6\x95\xB0"}},
        // The rules themselves accept a "/" in Charset right after a ")": the address then
        // swallows the rest, and the client refuses a host holding "/".
        {"/ after ) in Charset moves into the address",
         {"u", "p", "h", "d", ")/x"},
         DataSource{"u", "p", "tcp", "h)/d?charset=", "3306", "x", ""}},
        {"bad escape rejected", {"u", "p", "h", "d", "utf8%zz"}, std::nullopt, kBadEscape},
        {"short escape rejected", {"u", "p", "h", "d", "utf8%4"}, std::nullopt, kBadEscape},
        {"lone percent rejected", {"u", "p", "h", "d", "%"}, std::nullopt, kBadEscape},
        {"& begins a further parameter",
         {"u", "p", "h", "d", "utf8&timeout=1s"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "utf8"}},
        {"other parameters ignored, even malformed",
         {"u", "p", "h", "d", "utf8&x=%zz&y"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "utf8"}},
        {"a later charset parameter wins",
         {"u", "p", "h", "d", "utf8&charset=latin1"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "latin1"}},
        {"= inside the value kept",
         {"u", "p", "h", "d", "a=b"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "a=b"}},
        {"? in DbName starts the parameters",
         {"u", "p", "h", "d?x", "utf8"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", ""}},
        {"IPv6 bare gets brackets and port",
         {"u", "p", "::1", "", "utf8"},
         DataSource{"u", "p", "tcp", "::1", "3306", "", "utf8"}},
        {"IPv6 with port",
         {"u", "p", "[fe80::1%eth0]:3307", "", "utf8"},
         DataSource{"u", "p", "tcp", "fe80::1%eth0", "3307", "", "utf8"}},
        {"bracketed without port gets the default port",
         {"u", "p", "[::1]", "", "utf8"},
         DataSource{"u", "p", "tcp", "::1", "3306", "", "utf8"}},
        {"too many colons",
         {"u", "p", "a:b:c", "", "utf8"},
         DataSource{"u", "p", "tcp", "a:b:c", "3306", "", "utf8"}},
        {"stray bracket",
         {"u", "p", "a]:1", "", "utf8"},
         DataSource{"u", "p", "tcp", "a]:1", "3306", "", "utf8"}},
        {"parenthesis inside the address",
         {"u", "p", "h)x:1", "", "utf8"},
         DataSource{"u", "p", "tcp", "h)x", "1", "", "utf8"}},
    };
    // Each row goes through formDsn first, so a change in either the joining or the reading shows
    // up here.
    for (const auto& c : cases) {
        expectParsed(formDsn(c.cfg), c.expected, c.reason, c.name);
    }
}

// The views point at string literals, which outlive the table.
struct TextCase {
    const char* name;
    std::string_view dsn;
    std::optional<DataSource> expected;
    std::string_view reason = {};
};

// Texts the command never forms, read by the same rules.
TEST(Dsn, ParseDsnReadsOtherShapes) {
    const TextCase cases[] = {
        {"no slash", "u:p@tcp(h:1)", std::nullopt, kNoSlash},
        {"empty text", "", std::nullopt, kNoSlash},
        {"address not closed before the slash", "u:p@tcp(h:1/d", std::nullopt, kNotClosed},
        {"open parenthesis just before the slash", "u@tcp(/d", std::nullopt, kNotClosed},
        {"no account", "tcp(h:1)/d", DataSource{"", "", "tcp", "h", "1", "d", ""}},
        {"account without colon", "u@tcp(h:1)/d", DataSource{"u", "", "tcp", "h", "1", "d", ""}},
        {"no address at all", "u@tcp/d", DataSource{"u", "", "tcp", "127.0.0.1", "3306", "d", ""}},
        {"bare slash", "/", DataSource{"", "", "", "127.0.0.1", "3306", "", ""}},
        {"other network kept for the client", "u@udp(h:1)/",
         DataSource{"u", "", "udp", "h", "1", "", ""}},
        {"last slash divides", "u@unix(/tmp/s)/d",
         DataSource{"u", "", "unix", "/tmp/s", "3306", "d", ""}},
        {"empty parameter list", "u@tcp(h:1)/d?", DataSource{"u", "", "tcp", "h", "1", "d", ""}},
        {"piece without = ignored", "u@tcp(h:1)/d?charset&",
         DataSource{"u", "", "tcp", "h", "1", "d", ""}},
        {"parameter names are exact", "u@tcp(h:1)/d?Charset=x",
         DataSource{"u", "", "tcp", "h", "1", "d", ""}},
    };
    for (const auto& c : cases) {
        expectParsed(c.dsn, c.expected, c.reason, c.name);
    }
}

// The expected endpoint has no network member, since any network but tcp is an error by then.
struct EndpointCase {
    const char* name;
    std::string_view dsn;
    std::optional<sqldb::Endpoint> expected;
    std::string_view reason = {};
};

// The endpoint a client is handed: checked once, the port a number, the character sets a
// list; a name it cannot be formed from gives the reason, which never holds the password.
TEST(Dsn, EndpointOfChecksThePortAndNetworkOnceAndSplitsTheCharsets) {
    const std::string_view badPort = "the port is not a number from 1 to 65535";
    // Both ends of the port range are tried from each side: 1 and 65535 pass, 0 and 65536 do not.
    // The charset is cut at each comma and empty entries stay, so the four commas of ",a,,b," give
    // five entries. A missing parameter and an empty one both give a list of one empty entry, not
    // an empty list.
    const EndpointCase cases[] = {
        {"the example", "app:Secret-pw@tcp(db:3307)/shop?charset=utf8mb4,utf8",
         sqldb::Endpoint{"db", 3307, "app", "Secret-pw", "shop", {"utf8mb4", "utf8"}}},
        {"default address", ":Secret-pw@tcp()/?charset=",
         sqldb::Endpoint{"127.0.0.1", 3306, "", "Secret-pw", "", {""}}},
        {"empty entries kept in place", "u:Secret-pw@tcp(h:1)/?charset=,a,,b,",
         sqldb::Endpoint{"h", 1, "u", "Secret-pw", "", {"", "a", "", "b", ""}}},
        {"no charset parameter", "u:Secret-pw@tcp(h:1)/d",
         sqldb::Endpoint{"h", 1, "u", "Secret-pw", "d", {""}}},
        {"highest port", "u:Secret-pw@tcp([::1]:65535)/",
         sqldb::Endpoint{"::1", 65535, "u", "Secret-pw", "", {""}}},
        {"port 0", "u:Secret-pw@tcp(h:0)/", std::nullopt, badPort},
        {"port beyond 65535", "u:Secret-pw@tcp(h:65536)/", std::nullopt, badPort},
        {"empty port", "u:Secret-pw@tcp(h:)/", std::nullopt, badPort},
        {"port with a sign", "u:Secret-pw@tcp(h:+1)/", std::nullopt, badPort},
        {"port with a blank", "u:Secret-pw@tcp(h: 1)/", std::nullopt, badPort},
        {"port not a number", "u:Secret-pw@tcp(h:x)/", std::nullopt, badPort},
        {"other network", "u:Secret-pw@udp(h:1)/", std::nullopt, "the network is not tcp"},
        {"rejected name", "u:Secret-pw@tcp(h:1)/?charset=%zz", std::nullopt, kBadEscape},
        {"name without slash", "u:Secret-pw@tcp(h:1)", std::nullopt, kNoSlash},
    };
    for (const EndpointCase& c : cases) {
        // The trace shows the row's name alone and leaves out the text, which holds a password.
        SCOPED_TRACE(c.name);
        const tool::Expected<sqldb::Endpoint> got = endpointOf(c.dsn);
        if (c.expected) {
            ASSERT_TRUE(got) << got.error().text;
            EXPECT_EQ(*got, *c.expected);
        } else {
            ASSERT_FALSE(got) << testing::PrintToString(*got);
            EXPECT_EQ(got.error().text, c.reason);
            // Each row's password begins with "Secret", so looking for that much also catches a
            // reason that quotes only the front part of it.
            EXPECT_EQ(got.error().text.find("Secret"), std::string::npos);
        }
    }
}

// The settings reach the endpoint through the name formed from them, read once; a name that
// cannot be read gives its reason.
TEST(Dsn, ServerAccessForIsTheEndpointOfTheFormedName) {
    // The endpoint is taken out of the temporary result into got, which then lives to the end of
    // the test.
    const tool::Expected<sqldb::Endpoint> got =
        serverAccessFor(Settings{"app", "pw", "db:3307", "shop", "utf8mb4,utf8"}).endpoint;
    ASSERT_TRUE(got) << got.error().text;
    // The outer parentheses keep the preprocessor from splitting the macro's argument at the
    // commas between the braces.
    EXPECT_EQ(*got, (sqldb::Endpoint{"db", 3307, "app", "pw", "shop", {"utf8mb4", "utf8"}}));

    // A bad escape in Charset is enough to lose the whole endpoint, although user, host and
    // database are readable.
    const tool::Expected<sqldb::Endpoint> rejected =
        serverAccessFor(Settings{"app", "pw", "db", "shop", "%zz"}).endpoint;
    ASSERT_FALSE(rejected);
    EXPECT_EQ(rejected.error().text, kBadEscape);
}

// The password of the settings and the one the client reads from the name they form: a
// ":" in the user name moves the rest of it into the password. A name that cannot be read
// has only the first.
TEST(Dsn, ServerAccessForSecretsAreBothPasswords) {
    // Whole lists are compared, so the order counts too: the password of the settings first, then
    // the one the client reads.
    const auto secrets = [](const Settings& settings) { return serverAccessFor(settings).secrets; };
    // Both passwords are "pw" here, and the list holds it once.
    EXPECT_EQ(secrets(Settings{"app", "pw", "h", "d", "c"}), (std::vector<std::string>{"pw"}));
    // The formed name begins "app:x:pw@", which the client cuts at the first ":" into "app" and
    // "x:pw".
    EXPECT_EQ(secrets(Settings{"app:x", "pw", "h", "d", "c"}),
              (std::vector<std::string>{"pw", "x:pw"}));
    // An empty password is left out, but the client still reads "x:" from "app:x:@", so that one
    // is listed.
    EXPECT_EQ(secrets(Settings{"app:x", "", "h", "d", "c"}), (std::vector<std::string>{"x:"}));
    EXPECT_EQ(secrets(Settings{"app", "", "h", "d", "c"}), std::vector<std::string>{});
    EXPECT_EQ(secrets(Settings{"app:x", "pw", "h", "d", "%zz"}), (std::vector<std::string>{"pw"}));
}

}  // namespace
