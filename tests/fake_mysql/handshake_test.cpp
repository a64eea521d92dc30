// The client's answer to the greeting and the commands of a whole session, as only a
// server that records the raw packets can show them.
#include <gtest/gtest.h>

#include "fake_mysql/harness.hpp"
#include "fake_mysql/wire.hpp"

namespace fake_mysql {
namespace {

struct DatabaseCase {
    const char* name;
    std::string dbName;
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

class Handshake : public testing::TestWithParam<DatabaseCase> {};

TEST_P(Handshake, AsksForNoTlsNorLocalFilesAndNamesTheDatabaseOnlyWhenSet) {
    const Script script;
    const std::string dbName = GetParam().dbName;
    const Record record = Converse(
        script, [](sqldb::Handle& handle, Server&) { EXPECT_TRUE(handle.Prepare(kColumnQuery)); },
        [&](Settings& cfg) { cfg.DbName = dbName; });

    // The greeting offered TLS; the client answered with its full response right away.
    EXPECT_FALSE(record.sslRequest);
    ASSERT_TRUE(record.handshake);
    const HandshakeResponse& hs = *record.handshake;
    EXPECT_EQ(hs.capabilities & kClientSsl, 0U);
    // The greeting offered LOCAL INFILE; a client that took it up would send any file the
    // server names.
    EXPECT_EQ(hs.capabilities & kClientLocalFiles, 0U);
    EXPECT_EQ(hs.collation, 33);  // utf8_general_ci
    // hs.maxPacket is not checked: Connector/C 3.3 writes 1048576 there whatever the options
    // say; the limit the client applies is tested with real packets (LargestPacketIsFourMiB).
    EXPECT_EQ(hs.user, script.user);
    if (dbName.empty()) {
        EXPECT_EQ(hs.capabilities & kClientConnectWithDb, 0U);
        EXPECT_EQ(hs.database, std::nullopt);
    } else {
        EXPECT_NE(hs.capabilities & kClientConnectWithDb, 0U);
        EXPECT_EQ(hs.database, dbName);
    }
}

// The longest name the client sends whole is sent as it is.
INSTANTIATE_TEST_SUITE_P(DbName, Handshake,
                         testing::Values(DatabaseCase{"Empty", ""}, DatabaseCase{"Set", "shop"},
                                         DatabaseCase{"Longest", std::string(256, 'd')}),
                         CaseName());

// Names that Connector/C would not send as given: an empty user name becomes the login
// name of the process ("root" for root), longer names are cut (user 512, database 256
// bytes). Sent changed, they could log in to an account or database the settings do not
// name.
TEST(HandshakeNames, NamesTheClientWouldChangeAreNotSent) {
    struct Case {
        const char* name;
        std::string user;
        std::string dbName;
    };
    const Case cases[] = {
        {"empty user name", "", ""},
        {"user name longer than 512 bytes", std::string(512, 'u') + "x", ""},
        {"database name longer than 256 bytes", "app", std::string(256, 'd') + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.user = c.user;
        Server server(script);
        Settings cfg = SettingsFor(server, script);
        cfg.DbName = c.dbName;

        std::unique_ptr<sqldb::Handle> handle = OpenClient(cfg);
        EXPECT_FALSE(handle->Prepare(kColumnQuery));
        handle->Close();
        const Record record = server.Snapshot();
        EXPECT_FALSE(record.handshake.has_value())
            << "sent user " << record.handshake->user << ", database "
            << record.handshake->database.value_or("").size() << " bytes";
        EXPECT_EQ(record.connections, 0U);
    }
}

// A "/" in the host would make Connector/C read it as a connection plugin's URL
// ("scheme://"), not as an address: it is refused before any connection is tried, also
// where an address and port follow it.
TEST(HandshakeNames, HostWithASlashIsRefusedBeforeAnyConnection) {
    const Script script;
    Server server(script);
    for (const std::string& host :
         {std::string("db/x"), "127.0.0.1/x:" + std::to_string(server.Port())}) {
        SCOPED_TRACE(host);
        Settings cfg = SettingsFor(server, script);
        cfg.Host = host;
        std::unique_ptr<sqldb::Handle> handle = OpenClient(cfg);
        ASSERT_NE(handle, nullptr);
        const tool::Expected<std::unique_ptr<sqldb::Statement>> prepared =
            handle->Prepare(kColumnQuery);
        ASSERT_FALSE(prepared);
        const std::string address = host.find(':') == std::string::npos ? host + ":3306" : host;
        EXPECT_EQ(prepared.error().text, "connect to " + address + ": the host holds a \"/\"");
        handle->Close();
    }
    EXPECT_EQ(server.Snapshot().connections, 0U);
}

// Two tables on one connection: SET NAMES once, then per table prepare, execute with the
// name as a string and no cursor, close; COM_QUIT last. Nothing else reaches the server.
TEST(Session, SendsOnlyTheExpectedCommands) {
    Script script;
    script.tables["users"] = {{"id", "int", ""}};
    const Record record = Converse(script, [](sqldb::Handle& handle, Server&) {
        EXPECT_EQ(ReadTable(handle, "users").rows.size(), 1U);
        EXPECT_TRUE(ReadTable(handle, " order").rows.empty());
    });

    std::vector<std::uint8_t> codes;
    for (const Command& command : record.commands) {
        codes.push_back(command.code);
    }
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{kComQuery, kComStmtPrepare, kComStmtExecute,
                                                kComStmtClose, kComStmtPrepare, kComStmtExecute,
                                                kComStmtClose, kComQuit}));
    EXPECT_EQ(record.queries, (std::vector<std::string>{"SET NAMES utf8"}));
    EXPECT_EQ(record.prepares,
              (std::vector<std::string>{std::string(kColumnQuery), std::string(kColumnQuery)}));
    ASSERT_EQ(record.executions.size(), 2U);
    const std::vector<std::string> names = {"users", " order"};
    for (std::size_t i = 0; i < 2; ++i) {
        const Execution& run = record.executions[i];
        EXPECT_EQ(run.flags, 0);  // no cursor
        EXPECT_EQ(run.types, (std::vector<std::uint8_t>{kTypeString}));
        EXPECT_EQ(run.params, (std::vector<std::optional<std::string>>{names[i]}));
    }
    // Each statement closed after its rows, the one prepared for it.
    ASSERT_EQ(record.closedStatements.size(), 2U);
    EXPECT_EQ(record.closedStatements[0], record.executions[0].statementId);
    EXPECT_EQ(record.closedStatements[1], record.executions[1].statementId);
    EXPECT_TRUE(record.faults.empty()) << testing::PrintToString(record.faults);
    EXPECT_EQ(record.connections, 1U);
}

}  // namespace
}  // namespace fake_mysql
