// gofmt judges the layout a model takes when it replaces one that gofmt formatted: for
// hand-made tables made to find the corners of gofmt's alignment, golang::gofmtLayout must
// give, byte for byte, what gofmt makes of the model in the fixed layout (the judge
// applies the same test to every model it reads: the schemas, the server's every type and
// the property test's seeds). End to end, a team's directory that gofmt formatted stays in
// gofmt's layout through changes of the schema, and one in the fixed layout stays in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "go_judge/judge_support.hpp"
#include "golang/gofmt_layout.hpp"
#include "model/renderer.hpp"
#include "support/checkout.hpp"
#include "support/file_helpers.hpp"
#include "support/file_stamps.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/scratch_dir.hpp"
#include "support/settings_json.hpp"

namespace {

using model::Table;

const std::string kLong(300, 'w');

// Each table is a case: what it holds that gofmt might lay out otherwise.
const std::vector<Table> kTables = {
    {"no_field", {}},
    {"one_field", {{"id", "int", "alone: no column to align with"}}},
    {"without_time", {{"id", "int", "a"}, {"name", "varchar", "b"}}},
    {"with_time", {{"id", "int", ""}, {"at", "datetime", "when"}, {"on", "date", ""}}},
    {"empty_comments", {{"a", "int", ""}, {"bb", "varchar", ""}, {"ccc", "double", ""}}},
    {"non_ascii",
     {{"\xE5\x90\x8D\xE5\x89\x8D", "varchar", "\xE5\x90\x8D"},  // widths in runes, not bytes
      {"\xC3\xA9t\xC3\xA9", "int", "\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "text", "emoji, one rune of four bytes"},
      {"x", "datetime", "\xE2\x80\x8B zero width, still a rune"}}},
    {"very_long", {{kLong, "int", kLong}, {"s", "bit", "short"}}},
    {"interpreted_tag",
     {{"line`tick", "varchar", "a backquote makes the tag an interpreted literal"},
      {"plain", "int", ""}}},
    {"comment_spaces",
     {{"a", "int", "  leading blanks stay"},
      {"b", "int", "trailing blanks go   "},
      {"c", "int", "\ttab\tinside"},
      {"d", "int", "no-break space at the end\xC2\xA0"},
      {"e", "int", "ideographic space at the end\xE3\x80\x80"},
      {"f", "int", "   "}}},
    {"form_feed",
     {{"aaaaaaaaaa", "int", "before"},
      {"b", "varchar", "a form\ffeed ends the alignment here"},
      {"c", "datetime", "after"},
      {"dd", "int", "two\f\fform feeds"},
      {"e", "int", "trailing form feed is white space\f"},
      {"ffffffffffffffff", "int", ""}}},
    {"build_words",
     {{"a", "int", "go:buildx is no constraint"},
      {"b", "int", "+buildx neither"},
      {"c", "int", "go:generate x"}}},
    {"declined_go_build", {{"a", "int", "go:build ignore"}, {"b", "int", ""}}},
    {"declined_plus_build", {{"a", "int", "  +build linux"}}},
};

TEST(GoJudge, GofmtLayoutIsWhatGofmtMakesOfHandMadeModels) {
    const support::ScratchDir scratch("cp-gofmt-layout");
    const std::string models = scratch.path() + "/models";
    std::filesystem::create_directories(models);
    std::size_t declined = 0;
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        const std::string fixed = model::renderModel(kTables[i].name, kTables[i].columns);
        support::writeFile(models + "/M" + std::to_string(i) + ".go", fixed);
        const std::optional<std::string> layout = golang::gofmtLayout(fixed);
        declined += layout ? 0 : 1;
        // Read back, the layout is a model in gofmt's layout; the fixed text is none.
        EXPECT_TRUE(!layout || golang::inGofmtLayout(*layout)) << kTables[i].name;
        EXPECT_FALSE(golang::inGofmtLayout(fixed)) << kTables[i].name;
    }
    EXPECT_EQ(declined, 2u);
    const judge::Outcome verdict = judge::gofmtLayoutVerdict(models, scratch.path());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines of after that differ from those of before, where both have as many.
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    const std::vector<std::string> a = linesOf(before), b = linesOf(after);
    if (a.size() != b.size()) {
        return {"(" + std::to_string(a.size()) + " lines, then " + std::to_string(b.size()) + ")"};
    }
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            changed.push_back(b[i]);
        }
    }
    return changed;
}

// A team formats its models with gofmt and holds them to `gofmt -l` in CI; beside it, a
// checkout that keeps the fixed layout. Both rerun after each change of the schema.
TEST(GoJudgeServer, RegenerationKeepsTheLayoutOfTheDirectory) {
    ASSERT_TRUE(support::fixtureMariaDb()) << "needs the mariadb fixture";
    const std::string database = "gl_team";
    support::sql(
        "DROP DATABASE IF EXISTS gl_team; CREATE DATABASE gl_team;"
        "CREATE TABLE gl_team.user_info (id bigint COMMENT 'row id',"
        " user_name varchar(64) COMMENT 'login', created_at datetime COMMENT 'when',"
        " score int COMMENT 'points');"
        "CREATE TABLE gl_team.shop_order (id int, buyer varchar(10) COMMENT 'buyer')");
    const e2e::Checkout team, plain;
    const std::vector<std::string> args = {"-table", "user_info,shop_order"};
    const auto run = [&](const e2e::Checkout& checkout) {
        const e2e::Result result = checkout.run(args);
        EXPECT_EQ(result.out, support::kStart + support::kEnd) << result.err;
    };
    for (const e2e::Checkout* checkout : {&team, &plain}) {
        support::writeAccountSettings(*checkout, support::requireFixtureMariaDb(), database);
        run(*checkout);
    }
    const std::string teamModels = team.commandDir() + "/models/";
    const std::string plainModels = plain.commandDir() + "/models/";
    ASSERT_EQ(judge::gofmt(teamModels).status, 0);
    const std::string formatted = support::readFile(teamModels + "UserInfo.go").value_or("");
    const std::string fixed = support::readFile(plainModels + "UserInfo.go").value_or("");

    // One comment changes: the diff is that line alone, and gofmt finds nothing to do.
    support::sql("ALTER TABLE gl_team.user_info MODIFY user_name varchar(64) COMMENT 'login name'");
    std::map<std::string, support::Stamp> stamps = support::backdate(teamModels);
    run(team);
    const std::string afterComment = support::readFile(teamModels + "UserInfo.go").value_or("");
    EXPECT_EQ(changedLines(formatted, afterComment),
              std::vector<std::string>{"\tUserName  string    `json:\"user_name\" "
                                       "xorm:\"user_name VARCHAR\"`    //login name"});
    EXPECT_TRUE(support::untouched(teamModels + "ShopOrder.go", stamps.at("ShopOrder.go")));
    EXPECT_EQ(judge::gofmt(teamModels).output, "");

    // A type changes so that the columns move (and time is no longer imported): the model
    // is what gofmt makes of the new model in the fixed layout, as the plain checkout has it.
    support::sql("ALTER TABLE gl_team.user_info MODIFY created_at int COMMENT 'when'");
    run(team);
    run(plain);
    const std::string afterType = support::readFile(teamModels + "UserInfo.go").value_or("");
    const std::string plainAfter = support::readFile(plainModels + "UserInfo.go").value_or("");
    const support::ScratchDir scratch("cp-gofmt-regeneration");
    support::writeFile(scratch.path() + "/UserInfo.go", plainAfter);
    ASSERT_EQ(judge::gofmt(scratch.path()).status, 0);
    EXPECT_EQ(afterType, support::readFile(scratch.path() + "/UserInfo.go"));
    EXPECT_EQ(afterType.find("time"), std::string::npos) << afterType;
    EXPECT_EQ(judge::gofmt(teamModels).output, "");

    // The plain checkout stayed in the fixed layout all along.
    EXPECT_TRUE(fixed.starts_with("package models\nimport \"time\"\ntype UserInfo struct {\n"))
        << fixed;
    EXPECT_TRUE(plainAfter.starts_with("package models\ntype UserInfo struct {\n")) << plainAfter;
    EXPECT_NE(plainAfter, afterType);
    support::sql("DROP DATABASE gl_team");
}

}  // namespace
