// "SET NAMES" with each charset entry until the server accepts one; entries that are not
// plain charset names never reach the server; when none is accepted the client quits.
#include <gtest/gtest.h>

#include "fake_mysql/harness.hpp"

namespace fake_mysql {
namespace {

struct CharsetCase {
    const char* name;
    std::string charset;               // the settings' Charset
    std::set<std::string> known;       // what the server accepts
    std::vector<std::string> queries;  // every COM_QUERY the client must send
    bool connects;
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

class CharsetFallback : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetFallback, TriesTheEntriesInOrder) {
    const CharsetCase& c = GetParam();
    Script script;
    script.charsets = c.known;
    const auto talk = [&](sqldb::Handle& handle, Server& server) {
        EXPECT_EQ(handle.Prepare(kColumnQuery).has_value(), c.connects);
        if (!c.connects) {
            // The client gives up on its own: COM_QUIT arrives before the handle is closed.
            EXPECT_TRUE(server.WaitEnded());
        }
    };
    const Record record = Converse(script, talk, [&](Settings& cfg) { cfg.Charset = c.charset; });

    EXPECT_TRUE(record.authenticated);
    EXPECT_EQ(record.queries, c.queries);
    EXPECT_TRUE(record.quit);
    EXPECT_EQ(record.prepares.size(), c.connects ? 1U : 0U);
}

const CharsetCase kCharsets[] = {
    {"FirstAccepted", "utf8mb4,utf8", {"utf8mb4", "utf8"}, {"SET NAMES utf8mb4"}, true},
    {"FirstRefused", "utf8mb4,utf8", {"utf8"}, {"SET NAMES utf8mb4", "SET NAMES utf8"}, true},
    {"NoneAccepted", "big5,koi8r", {"utf8"}, {"SET NAMES big5", "SET NAMES koi8r"}, false},
    {"InjectionSkipped",
     "utf8; DROP TABLE users,latin1 COLLATE x,'utf8',utf8",
     {"utf8"},
     {"SET NAMES utf8"},
     true},
    {"OnlyInjection", "utf8mb4;SELECT 1", {"utf8mb4"}, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Entries, CharsetFallback, testing::ValuesIn(kCharsets), CaseName());

// With an empty Charset no entry is accepted. Whether the bare "SET NAMES " goes out (the
// server refuses it) or nothing does, the connection fails and ends with COM_QUIT.
TEST(Charset, EmptyMeansNoConnection) {
    const auto talk = [](sqldb::Handle& handle, Server& server) {
        EXPECT_FALSE(handle.Prepare(kColumnQuery));
        EXPECT_TRUE(server.WaitEnded());  // before the handle is closed
    };
    const Record record = Converse(Script(), talk, [](Settings& cfg) { cfg.Charset = ""; });
    EXPECT_TRUE(record.quit);
    for (const std::string& query : record.queries) {
        EXPECT_EQ(query, "SET NAMES ");
    }
    EXPECT_TRUE(record.prepares.empty());
}

}  // namespace
}  // namespace fake_mysql
