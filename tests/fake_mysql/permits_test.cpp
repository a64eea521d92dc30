// Whether the server lets the account prepare a statement: its refusals for want of a
// table's or a column's privilege are a "no", every other failure an error, and nothing
// is ever executed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fake_mysql/harness.hpp"
#include "fake_mysql/wire.hpp"

namespace fake_mysql {
namespace {

constexpr const char* kCheck = "SELECT * FROM `t` LIMIT 0";

TEST(Permits, PrivilegeRefusalsAreANoOtherFailuresAnError) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> refusal;  // the server's error number, none: prepared
        std::optional<bool> permitted;         // nullopt: an error
    };
    const Case cases[] = {
        {"prepared", std::nullopt, true},
        {"no privilege on the table", 1142, false},
        {"no privilege on a column", 1143, false},
        {"no such table", 1146, std::nullopt},
        {"refused by the parser", 1064, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        if (c.refusal) {
            script.refusedStatements[kCheck] = *c.refusal;
        }
        std::string error;
        std::optional<bool> permitted;
        const Record record = Converse(script, [&](sqldb::Handle& handle, Server&) {
            const tool::Expected<bool> answer = handle.Permits(kCheck);
            if (answer) {
                permitted = *answer;
            } else {
                error = answer.error().text;
            }
        });
        EXPECT_EQ(permitted, c.permitted);
        if (!c.permitted) {
            EXPECT_EQ(error, "SELECT command denied (scripted) (error " +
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

}  // namespace
}  // namespace fake_mysql
