// The account's own grants as the server applies them: which database rows name a database
// exactly, and when a global SELECT covers every table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "create_project/own_grants.hpp"

namespace {

using create_project::exactDatabaseName;

// A database row is exact when no "_" or "%" stands unescaped; "\_" and "\%" are the
// characters; any other backslash is left to the server.
TEST(OwnGrants, ExactDatabaseNamesAndPatterns) {
    struct Case {
        const char* granted;
        std::optional<std::string> exact;
    };
    const Case cases[] = {
        {"shop", "shop"},          {"sh_p", std::nullopt}, {"sh\\_p", "sh_p"},
        {"a\\_b_c", std::nullopt}, {"a%", std::nullopt},   {"a\\%", "a%"},
        {"%", std::nullopt},       {"a\\b", std::nullopt}, {"a\\\\_b", std::nullopt},
        {"a\\", std::nullopt},     {"商店", "商店"},       {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granted);
        EXPECT_EQ(exactDatabaseName(c.granted), c.exact);
    }
}

// An exact SELECT row counts for the connection's database only, byte for byte; a row of
// another kind or a pattern does not.
TEST(OwnGrants, TheDatabaseRowCountsWhenExactAndTheConnectionsOwn) {
    struct Case {
        const char* title;
        std::vector<sqldb::Row> rows;
        bool databaseSelect;
    };
    const sqldb::Row server{"server", "1", "utf8mb4", "sh_p"};
    const Case cases[] = {
        {"exact, escaped", {{"database", "sh\\_p"}, server}, true},
        {"the row after the server's", {server, {"database", "sh\\_p"}}, true},
        {"a pattern that matches", {{"database", "sh_p"}, server}, false},
        {"another letter case", {{"database", "SH\\_P"}, server}, false},
        {"no database for the connection",
         {{"database", "sh\\_p"}, {"server", "1", "utf8mb4", std::nullopt}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const create_project::OwnGrants grants = create_project::ownGrantsOf(c.rows);
        EXPECT_EQ(create_project::databaseSelectCovers(grants), c.databaseSelect);
        EXPECT_TRUE(grants.mariadb);
        EXPECT_EQ(grants.clientCharset, "utf8mb4");
    }
}

TEST(OwnGrants, GlobalSelectCoversUnlessPartialRevokesMayNarrowIt) {
    struct Case {
        const char* title;
        std::optional<std::string> partialRevokes;
        bool mariadb;
        bool global;
        bool covers;
    };
    const Case cases[] = {
        {"MariaDB", std::nullopt, true, true, true},
        {"no global SELECT", std::nullopt, true, false, false},
        {"MySQL, off", "0", false, true, true},
        {"MySQL, on", "1", false, true, false},
        {"MySQL, on in words", "ON", false, true, false},
        {"MySQL without the variable", std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        create_project::OwnGrants grants;
        grants.mariadb = c.mariadb;
        grants.globalSelect = c.global;
        EXPECT_EQ(create_project::globalSelectCovers(grants, c.partialRevokes), c.covers);
    }
}

}  // namespace
