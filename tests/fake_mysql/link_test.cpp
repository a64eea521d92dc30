// readCatalogue() over the real client against the scripted server: the whole conversation
// of a run on one connection. (A connection dropped in the rows: the client's side in Rows,
// the catalogue's in ReadCatalogueTest, the whole run through a cutting proxy in ServerDrop.)
#include <gtest/gtest.h>

#include "create_project/catalogue.hpp"
#include "sqldb/mysql_client.hpp"
#include "fake_mysql/harness.hpp"
#include "support/catalogue_read.hpp"
#include "support/checkout.hpp"

namespace fake_mysql {
namespace {

// The names go through on one connection, each prepared, executed and closed, then quit.
TEST(LinkOverFakeServer, ReadsEveryNameOnOneConnection) {
    Script script;
    script.tables["a"] = {{"id", "int", "key"}, {"name", "varchar", ""}, {"age", "int", ""}};
    script.tables["b"] = {{"x", "int", ""}};
    Server server(script);
    const e2e::Checkout checkout;
    WriteSettingsFor(checkout, server, script);
    sqldb::MysqlClient client;
    const support::CatalogueRead read = support::readCatalogueOf(checkout, client, "a,b");

    EXPECT_EQ(read.reported, "");
    ASSERT_EQ(read.catalogue.size(), 2U);
    EXPECT_EQ(read.catalogue.unpacked(0).columns.size(), 3U);
    EXPECT_EQ(read.catalogue.unpacked(1).columns.size(), 1U);
    ASSERT_TRUE(server.WaitEnded());
    const Record record = server.Snapshot();
    EXPECT_EQ(record.connections, 1U);
    EXPECT_EQ(record.queries, (std::vector<std::string>{"SET NAMES utf8"}));
    EXPECT_EQ(record.prepares.size(), 2U);
    EXPECT_EQ(record.closedStatements.size(), 2U);
    EXPECT_TRUE(record.quit);
}

}  // namespace
}  // namespace fake_mysql
