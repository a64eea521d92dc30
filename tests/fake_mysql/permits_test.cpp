// Whether the server would run a statement: a refusal on a connection that still stands
// comes back with its number (the catalogue tells the kinds apart), and nothing is ever
// executed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fake_mysql/harness.hpp"
#include "fake_mysql/wire.hpp"

namespace fake_mysql {
namespace {

constexpr const char* kCheck = "SELECT * FROM `t` LIMIT 0";

TEST(Permits, RefusalsComeBackWithTheirNumber) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> refusal;  // the server's error number, none: prepared
    };
    const Case cases[] = {
        {"prepared", std::nullopt},         {"no privilege on the table", 1142},
        {"no privilege on a column", 1143}, {"no such table", 1146},
        {"refused by the parser", 1064},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        if (c.refusal) {
            script.refusedStatements[kCheck] = *c.refusal;
        }
        std::optional<sqldb::Refusal> refusal;
        const Record record = Converse(script, [&](sqldb::Handle& handle, Server&) {
            const tool::Expected<std::optional<sqldb::Refusal>> answer = handle.RefusalOf(kCheck);
            ASSERT_TRUE(answer) << answer.error().text;
            refusal = *answer;
        });
        ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(refusal->number, *c.refusal);
            EXPECT_EQ(refusal->words, "SELECT command denied (scripted) (error " +
                                          std::to_string(*c.refusal) + ")");
        }
        EXPECT_EQ(record.prepares, std::vector<std::string>{kCheck});
        EXPECT_TRUE(record.executions.empty());
        // A statement that was prepared is closed at once.
        EXPECT_EQ(record.closedStatements.size(), c.refusal ? 0U : 1U);
        EXPECT_TRUE(record.quit);
        EXPECT_TRUE(record.faults.empty()) << testing::PrintToString(record.faults);
    }
}

// A server that stops answering the check gives no refusal: after the read wait the
// connection is lost, which the caller must take for an end, not for a table it cannot
// read.
TEST(Permits, AStalledServerIsAnErrorNotARefusal) {
    Script script;
    script.stall = Stall::kPrepare;
    script.timeout = std::chrono::milliseconds(4000);
    Server server(script);
    std::unique_ptr<sqldb::Handle> handle =
        OpenClient(SettingsFor(server, script),
                   sqldb::ServerWaits{std::chrono::seconds(1), std::chrono::seconds(1),
                                      std::chrono::seconds(1)});
    ASSERT_NE(handle, nullptr);
    const tool::Expected<std::optional<sqldb::Refusal>> answer = handle->RefusalOf(kCheck);
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.error().text.find("(error 2013)"), std::string::npos) << answer.error().text;
    handle->Close();
}

}  // namespace
}  // namespace fake_mysql
