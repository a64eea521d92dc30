#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/create_project/dsn.hpp"
#include "support/printers.hpp"

namespace {

using namespace create_project;

// DataSource compares and prints itself (support/printers.hpp), field by field.
void expectParsed(std::string_view dsn, const std::optional<DataSource>& expected,
                  const std::string& name) {
    EXPECT_EQ(parseDsn(dsn), expected) << name << " [" << dsn << "]";
}

// Five settings with four fixed pieces between them: ":", "@tcp(", ")/" and "?charset=".
TEST(FormDsn, JoinsTheNinePiecesUnchanged) {
    EXPECT_EQ(formDsn({"app", "", "db:3307", "shop", "utf8mb4"}),
              "app:@tcp(db:3307)/shop?charset=utf8mb4");
    // With every setting empty, just the four fixed pieces remain, side by side.
    EXPECT_EQ(formDsn({}), ":@tcp()/?charset=");
    // Separators inside a setting are not escaped, so such a name can divide differently when read
    // back; the next test fixes how.
    EXPECT_EQ(formDsn({"a:b", "p@/%", "h@x", "d/b", "c&x=1"}),
              "a:b:p@/%@tcp(h@x)/d/b?charset=c&x=1");
}

struct SettingsCase {
    const char* name;
    Settings cfg;
    std::optional<DataSource> expected;
};

// What the client reads back from the name formed from each group of settings.
TEST(ParseDsn, ReadsBackFormedNames) {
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
        {"/ in DbName rejected", {"u", "p", "h", "a/b", "utf8"}, std::nullopt},
        {"/ in Charset rejected", {"u", "p", "h", "d", "utf8/x"}, std::nullopt},
        {"plus and escapes decoded",
         {"u", "p", "h", "d", "a+b%2Cc%e6%95%b0"},
         DataSource{"u", "p", "tcp", "h", "3306", "d", "a b,c\xE6\x95\xB0"}},
        // The rules themselves accept a "/" in Charset right after a ")": the address then
        // swallows the rest, and the client refuses a host holding "/".
        {"/ after ) in Charset moves into the address",
         {"u", "p", "h", "d", ")/x"},
         DataSource{"u", "p", "tcp", "h)/d?charset=", "3306", "x", ""}},
        {"bad escape rejected", {"u", "p", "h", "d", "utf8%zz"}, std::nullopt},
        {"short escape rejected", {"u", "p", "h", "d", "utf8%4"}, std::nullopt},
        {"lone percent rejected", {"u", "p", "h", "d", "%"}, std::nullopt},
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
    for (const auto& c : cases) {
        expectParsed(formDsn(c.cfg), c.expected, c.name);
    }
}

struct TextCase {
    const char* name;
    std::string_view dsn;
    std::optional<DataSource> expected;
};

// Texts the command never forms, read by the same rules.
TEST(ParseDsn, ReadsOtherShapes) {
    const TextCase cases[] = {
        {"no slash", "u:p@tcp(h:1)", std::nullopt},
        {"empty text", "", std::nullopt},
        {"address not closed before the slash", "u:p@tcp(h:1/d", std::nullopt},
        {"open parenthesis just before the slash", "u@tcp(/d", std::nullopt},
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
        expectParsed(c.dsn, c.expected, c.name);
    }
}

}  // namespace
