// The Go compiler judges the model files that the real command writes from the real
// server: a schema with every type the server reports and hostile names and comments is
// loaded, the command runs in a throwaway checkout, and the judge compares every struct
// tag with the columns the server lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "go_judge/judge_support.hpp"
#include "support/checkout.hpp"

namespace {

// A command line that runs with the fixture's variables (MARIADB_CLIENT ...) set.
std::string withServer(const std::string& commandLine) {
    const char* env = std::getenv("CP_MARIADB_ENV");
    return ". " + judge::shellQuoted(env != nullptr ? env : "") + " && " + commandLine;
}

std::string query(const std::string& sql) {
    const judge::Outcome outcome =
        judge::shell(withServer("$MARIADB_CLIENT -N -B -r go_judge -e " + judge::shellQuoted(sql)));
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return outcome.output;
}

std::string chomp(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

TEST(GoJudgeServer, ModelsOfTheRealCommandCompileAndCarryTheColumns) {
    ASSERT_NE(std::getenv("CP_MARIADB_ENV"), nullptr) << "needs the mariadb fixture";
    const judge::Outcome load = judge::shell(
        withServer("$MARIADB_CLIENT < " +
                   judge::shellQuoted(CP_TEST_SOURCE_DIR "/go_judge/server-schema.sql")));
    ASSERT_EQ(load.status, 0) << load.output;

    e2e::Checkout checkout;
    const std::string port = chomp(judge::shell(withServer("printf %s \"$MARIADB_PORT\"")).output);
    const std::string user = chomp(judge::shell(withServer("printf %s \"$MARIADB_USER\"")).output);
    const std::string password =
        chomp(judge::shell(withServer("printf %s \"$MARIADB_PASSWORD\"")).output);
    e2e::writeFile(checkout.commandDir() + "/config",
                   "{\"UserName\": \"" + user + "\", \"Password\": \"" + password +
                       "\", \"Host\": \"127.0.0.1:" + port +
                       "\", \"DbName\": \"go_judge\", \"Charset\": \"utf8mb4\"}");

    const std::string tables =
        chomp(query("SELECT GROUP_CONCAT(table_name ORDER BY table_name SEPARATOR ',') "
                    "FROM information_schema.TABLES WHERE table_schema = 'go_judge'"));
    ASSERT_NE(tables.find("gj_hostile"), std::string::npos) << tables;
    const e2e::Result run = checkout.run({"-table", tables});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "Generatting...\nFinshed!\n");
    EXPECT_EQ(run.err, "");

    // What the server holds, column by column, in hexadecimal: the judge's expectation.
    const std::string expected = query(
        "SELECT HEX(table_name), HEX(column_name), HEX(data_type), HEX(column_comment) "
        "FROM information_schema.COLUMNS WHERE table_schema = 'go_judge' "
        "ORDER BY table_name, ordinal_position");
    ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 50) << expected;
    const judge::Outcome verdict =
        judge::runJudge(checkout.commandDir() + "/models", expected, checkout.scratch());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

}  // namespace
