// Rows as the server sends them: values longer than the declared column length, NULLs,
// and a connection that breaks in the middle of a result set.
#include <gtest/gtest.h>

#include "fake_mysql/harness.hpp"

namespace fake_mysql {
namespace {

TEST(Rows, KeepEveryByteAndEveryNull) {
    Script script;
    // Far beyond the declared 192 bytes and the two-byte length range.
    const std::string longComment(100000, 'c');
    const std::vector<Row> rows = {
        {"name", "varchar", "名称\nsecond line"},
        {"note", "text", longComment},
        {"deleted_at", "datetime", std::nullopt},
        {std::nullopt, "int", "kept after a NULL"},
        {"", "", ""},
    };
    script.tables["items"] = rows;
    TableRead read;
    Converse(script, [&](sqldb::Handle& handle, Server&) { read = ReadTable(handle, "items"); });
    ASSERT_TRUE(read.executed);
    EXPECT_FALSE(read.readFailed);
    ASSERT_EQ(read.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read.rows[i], rows[i]) << "row " << i;
    }
}

// The client takes 4 MiB as its largest packet: a row just below is read whole, a row just
// above ends the rows as a read error, and the rows before it are kept.
TEST(Rows, LargestPacketIsFourMiB) {
    constexpr std::size_t kLimit = 4194304;
    const std::vector<Row> rows = {
        {"small", "int", "x"},
        {"near", "longtext", std::string(kLimit - 1024, 'n')},
        {"over", "longtext", std::string(kLimit + 1024, 'o')},
        {"after", "int", "y"},
    };
    Script script;
    script.tables["big"] = rows;
    TableRead read;
    Converse(script, [&](sqldb::Handle& handle, Server&) { read = ReadTable(handle, "big"); });
    ASSERT_TRUE(read.executed);
    EXPECT_TRUE(read.readFailed);
    ASSERT_EQ(read.rows.size(), 2U);
    EXPECT_EQ(read.rows[0], rows[0]);
    EXPECT_EQ(read.rows[1], rows[1]);
}

// The server sends two of three rows, then closes the socket.
Script DroppingScript() {
    Script script;
    script.tables["a"] = {{"id", "int", "1"}, {"name", "varchar", "2"}, {"age", "int", "3"}};
    script.tables["b"] = {{"x", "int", ""}};
    script.drop = Drop{0, 2};
    return script;
}

TEST(Rows, DropKeepsTheRowsReadBeforeAndFailsTheNextPrepare) {
    const Script script = DroppingScript();
    Server server(script);

    std::unique_ptr<sqldb::Handle> handle = OpenClient(SettingsFor(server, script));
    const TableRead first = ReadTable(*handle, "a");
    EXPECT_TRUE(first.executed);
    EXPECT_EQ(first.rows, (std::vector<sqldb::Row>{{"id", "int", "1"}, {"name", "varchar", "2"}}));
    EXPECT_TRUE(first.readFailed);
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_TRUE(server.Snapshot().dropped);

    const TableRead second = ReadTable(*handle, "b");
    EXPECT_FALSE(second.prepared);
    handle->Close();
}

}  // namespace
}  // namespace fake_mysql
