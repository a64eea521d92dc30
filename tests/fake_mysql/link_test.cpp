// readCatalogue() over the real client against a server that drops the connection in the middle of
// a result set: a later name fails at its prepare with the line for it, and a drop in the
// last name's rows is reported rather than handed on as a shorter table.
#include <gtest/gtest.h>

#include "console/create_project/catalogue.hpp"
#include "console/create_project/mysql_client.hpp"
#include "fake_mysql/harness.hpp"
#include "support/catalogue_read.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/printers.hpp"
#include "support/settings_json.hpp"

namespace fake_mysql {
namespace {

using create_project::Catalogue;

// A checkout in a temporary directory with the program in console/create_project and the
// settings file beside it, naming the fake server.
class LinkOverFakeServer : public testing::Test {
  protected:
    Catalogue Run(const Server& server, const Script& script, const std::string& table) {
        support::writeSettings(checkout_, support::SettingsJson()
                                              .user(script.user)
                                              .password(script.password)
                                              .host(server.Address())
                                              .charset("utf8")
                                              .text());
        create_project::MysqlClient client;
        support::CatalogueRead read = support::readCatalogueOf(checkout_, client, table);
        failed_ = read.failed;
        reported_ = read.reported;
        return std::move(read.catalogue);
    }

    std::string reported_;
    bool failed_ = false;

  private:
    e2e::Checkout checkout_;
};

Script DropInFirstTable() {
    Script script;
    script.tables["a"] = {{"id", "int", "key"}, {"name", "varchar", ""}, {"age", "int", ""}};
    script.tables["b"] = {{"x", "int", ""}};
    script.drop = Drop{0, 2};
    return script;
}

// No later prepare notices a drop in the last table's rows, so readCatalogue reports it itself:
// a model built from the two rows read would silently lack a column.
TEST_F(LinkOverFakeServer, DropInTheLastTableIsReported) {
    const Script script = DropInFirstTable();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a");

    EXPECT_EQ(reported_, support::kExecuteFailed);
    EXPECT_TRUE(failed_);
    EXPECT_EQ(catalogue.size(), 0U);
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_TRUE(server.Snapshot().dropped);
}

TEST_F(LinkOverFakeServer, DropBeforeAnotherTableFailsItsPrepare) {
    const Script script = DropInFirstTable();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a,b");

    EXPECT_EQ(reported_, support::kPrepareFailed);
    EXPECT_TRUE(failed_);
    EXPECT_TRUE(catalogue.empty());
    ASSERT_TRUE(server.WaitEnded());
    const Record record = server.Snapshot();
    EXPECT_TRUE(record.dropped);
    EXPECT_EQ(record.prepares.size(), 1U);  // "b" never reached the dropped connection
}

// Without the drop the same names go through, on one connection.
TEST_F(LinkOverFakeServer, ReadsEveryNameOnOneConnection) {
    Script script = DropInFirstTable();
    script.drop.reset();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a,b");

    EXPECT_EQ(reported_, "");
    ASSERT_EQ(catalogue.size(), 2U);
    EXPECT_EQ(catalogue[0].columns.size(), 3U);
    EXPECT_EQ(catalogue[1].columns.size(), 1U);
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
