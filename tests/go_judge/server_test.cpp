// The Go compiler judges the model files that the real command writes from the real
// server: schemas are loaded, the command runs in a throwaway checkout, and the judge
// compares every struct tag with the columns the server lists. One schema is made to
// hold every type the server reports and hostile names and comments; six are real-world
// schemas from Debian packages (go_judge/schemas).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "go_judge/judge_support.hpp"
#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

// Runs the client on a file of statements, with a database selected when one is given.
void load(const std::string& file, const std::string& database = "") {
    const std::string path = std::string(CP_TEST_SOURCE_DIR "/go_judge/") + file;
    const std::optional<std::string> statements = support::readFile(path);
    ASSERT_TRUE(statements) << "cannot read " << path;
    support::sql(*statements, database);
}

// One run of the command over all tables of the database; it must succeed quietly.
void generateAll(const e2e::Checkout& checkout, const std::string& database) {
    support::writeAccountSettings(checkout, support::requireFixtureMariaDb(), database);
    const std::string tables = judge::tableList(database);
    ASSERT_FALSE(tables.empty()) << database;
    const e2e::Result run = checkout.run({"-table", tables});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, support::kStart + support::kEnd);
    EXPECT_EQ(run.err, "");
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(GoJudgeServer, ModelsOfTheRealCommandCompileAndCarryTheColumns) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    ASSERT_NO_FATAL_FAILURE(load("server-schema.sql"));
    e2e::Checkout checkout;
    ASSERT_NO_FATAL_FAILURE(generateAll(checkout, "go_judge"));
    const std::string expected = judge::serverExpectation({"go_judge"});
    ASSERT_GT(lines(expected), 80u) << expected;
    const judge::Outcome verdict =
        judge::runJudge(checkout.commandDir() + "/models", expected, checkout.scratch());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

// Schemas as real applications ship them, each read in one run, all judged together.
TEST(GoJudgeServer, RealWorldSchemas) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    support::sql(
        "DROP DATABASE IF EXISTS phpmyadmin; DROP DATABASE IF EXISTS rw_roundcube; "
        "DROP DATABASE IF EXISTS rw_icinga; DROP DATABASE IF EXISTS rw_pdns; "
        "DROP DATABASE IF EXISTS rw_gammu; DROP DATABASE IF EXISTS rw_rsyslog; "
        "CREATE DATABASE rw_roundcube; CREATE DATABASE rw_icinga; CREATE DATABASE rw_pdns; "
        "CREATE DATABASE rw_gammu; CREATE DATABASE rw_rsyslog");
    ASSERT_NO_FATAL_FAILURE(load("schemas/roundcube.sql", "rw_roundcube"));
    ASSERT_NO_FATAL_FAILURE(load("schemas/icinga2-ido.sql", "rw_icinga"));
    ASSERT_NO_FATAL_FAILURE(load("schemas/phpmyadmin.sql"));  // creates its database
    ASSERT_NO_FATAL_FAILURE(load("schemas/pdns.sql", "rw_pdns"));
    ASSERT_NO_FATAL_FAILURE(load("schemas/gammu-smsd.sql", "rw_gammu"));
    ASSERT_NO_FATAL_FAILURE(load("schemas/rsyslog.sql", "rw_rsyslog"));

    const std::vector<std::string> databases = {"rw_roundcube", "phpmyadmin", "rw_icinga",
                                                "rw_pdns",      "rw_gammu",   "rw_rsyslog"};
    e2e::Checkout checkout;
    for (const std::string& database : databases) {
        ASSERT_NO_FATAL_FAILURE(generateAll(checkout, database));
    }
    const std::string expected = judge::serverExpectation(databases);
    EXPECT_EQ(lines(expected), 1122u);
    const judge::Outcome verdict =
        judge::runJudge(checkout.commandDir() + "/models", expected, checkout.scratch());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

// A schema file loaded into a database of the given name, made afresh; where the file
// makes and selects a database of its own (ownName), that name is replaced.
void loadAs(const std::string& file, const std::string& database, const std::string& ownName) {
    const std::string path = std::string(CP_TEST_SOURCE_DIR "/go_judge/") + file;
    std::optional<std::string> statements = support::readFile(path);
    ASSERT_TRUE(statements) << "cannot read " << path;
    if (!ownName.empty()) {
        for (const auto& [before, after] :
             {std::pair{"`", "`"}, {"USE ", ";"}, {"DATABASE ", " "}, {"EXISTS ", ";"}}) {
            const std::string named = before + ownName + after;
            for (std::size_t at = 0; (at = statements->find(named, at)) != std::string::npos;) {
                statements->replace(at, named.size(), before + database + after);
                at += named.size();
            }
        }
    }
    support::sql("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database);
    support::sql(*statements, database);
}

// Models of real-world schemas that gofmt formatted: a rerun keeps every one, and a change
// to one column writes that table's model alone.
TEST(GoJudgeServer, FormattedModelsOfRealWorldSchemasAreKept) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    const struct {
        std::string file, database, ownName;
    } schemas[] = {
        {"schemas/roundcube.sql", "fmt_roundcube", ""},
        {"schemas/icinga2-ido.sql", "fmt_icinga", ""},
        {"schemas/phpmyadmin.sql", "fmt_phpmyadmin", "phpmyadmin"},
        {"server-schema.sql", "fmt_go_judge", "go_judge"},
    };
    for (const auto& [file, database, ownName] : schemas) {
        SCOPED_TRACE(database);
        ASSERT_NO_FATAL_FAILURE(loadAs(file, database, ownName));
        e2e::Checkout checkout;
        ASSERT_NO_FATAL_FAILURE(generateAll(checkout, database));
        judge::expectFormattedModelsKept(checkout, {"-table", judge::tableList(database)},
                                         database);
    }
}

}  // namespace
