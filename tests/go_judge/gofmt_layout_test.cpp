// gofmt judges the layout a model takes when it replaces one that gofmt formatted: for
// hand-made tables made to find the corners of gofmt's alignment, model::gofmtLayout must
// give, byte for byte, what gofmt makes of the model in the fixed layout. (The judge
// applies the same test to every model it reads: the schemas, the server's every type and
// the property test's seeds.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "go_judge/judge_support.hpp"
#include "model/gofmt_layout.hpp"
#include "model/renderer.hpp"
#include "support/file_helpers.hpp"
#include "support/scratch_dir.hpp"

namespace {

using model::Column;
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
        const std::optional<std::string> layout = model::gofmtLayout(fixed);
        declined += layout ? 0 : 1;
        // Read back, the layout is a model in gofmt's layout; the fixed text is none.
        EXPECT_TRUE(!layout || model::inGofmtLayout(*layout)) << kTables[i].name;
        EXPECT_FALSE(model::inGofmtLayout(fixed)) << kTables[i].name;
    }
    EXPECT_EQ(declined, 2u);
    const judge::Outcome verdict = judge::gofmtLayoutVerdict(models, scratch.path());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

}  // namespace
