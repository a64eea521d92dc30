// The advice the README gives a database/sql user, checked with real rows: the command
// writes the model of a table of surprising column kinds from the real server, and a Go
// test (go_judge/consumer/consumer_test.go) reads its rows through Debian's
// go-sql-driver/mysql into that model.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

TEST(GoJudgeServer, DatabaseSqlReadsTheModelsAsTheReadmeSays) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    const support::MariaDb& server = support::requireFixtureMariaDb();
    const std::optional<std::string> schema =
        support::readFile(CP_TEST_SOURCE_DIR "/go_judge/consumer-schema.sql");
    ASSERT_TRUE(schema);
    support::sql(*schema);

    e2e::Checkout checkout;
    support::writeAccountSettings(checkout, server, "go_consumer");
    const e2e::Result run = checkout.run({"-table", "consumer_item"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, support::kStart + support::kEnd);

    const char* path = std::getenv("PATH");
    e2e::RunOptions options;
    options.env["PATH"] = std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "");
    options.timeout = std::chrono::seconds(300);
    const std::string dsn =
        server.user + ":" + server.password + "@tcp(127.0.0.1:" + server.port + ")/go_consumer";
    const e2e::Result go =
        e2e::runProgram("/bin/bash",
                        {"bash", CP_TEST_SOURCE_DIR "/go_judge/consumer.sh",
                         checkout.commandDir() + "/models", checkout.scratch() + "/go", dsn},
                        options);
    EXPECT_EQ(go.status, 0) << go.out << go.err;
}

}  // namespace
