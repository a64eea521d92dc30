// The Go compiler judges model files rendered in this process from a hand-made catalogue:
// every mapped type, a type outside the map, and names and comments that a careless
// writer would turn into broken or different Go.
#include <gtest/gtest.h>

#include <filesystem>

#include "go_judge/judge_support.hpp"
#include "model/file_names.hpp"
#include "model/renderer.hpp"
#include "model/type_map.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"

namespace {

using namespace model;

using namespace std::string_literals;

// Each table is a name with its columns, and each column gives its name, its MySQL type and its
// comment in that order. No server stands between this list and the renderer, so it can hold bytes
// such as bad UTF-8. The test renders the list and derives the judge's expectation from it too, so
// a column added here needs no second entry elsewhere.
std::vector<Table> handMadeTables() {
    Table types{"gj_all_types", {{"id", "bigint unsigned", "row number"}}};
    // The rows come from the type map itself, so a type added to the map is judged without a
    // change here. The key goes into the column name as it stands: "bigint unsigned" gives
    // "c_bigint unsigned", a name with a blank in it. The Go type goes into the comment.
    for (const auto& [mysqlType, goType] : typeForMysqlToGo) {
        types.columns.push_back({"c_" + mysqlType, mysqlType, goType});
    }
    types.columns.push_back({"opened", "year", "a type outside the map"});
    types.columns.push_back({"Payload", "json", ""});

    // Go refuses a NUL, bad UTF-8 or a late byte-order mark even inside a comment, a line feed
    // ends a // comment, and a backquote ends a raw tag. user_id and userId share one CamelCase
    // name, which a struct cannot hold twice. In the C++ text, the s suffix keeps what follows a
    // NUL ("x\0y"s has three characters, not one), and "\xC4\xB1" stands apart from "d" because
    // the hex escape would take the d as another digit.
    Table hostile{"gj_hostile",
                  {
                      {"ID", "int", "second key"},
                      {"\xC4\xB1"
                       "d",
                       "int", "dotless i, then d"},
                      {"line`tick", "varchar", "back`quote in the name"},
                      {"say \"hi\"", "varchar", "quotes \"inside\""},
                      {"back\\slash", "text", "a \\ backslash"},
                      {"with blank", "char", "line one\nline two"},
                      {"crlf", "date", "windows\r\nbreak\r"},
                      {"\xE6\x96\xB0\xE5\x90\x8D", "datetime",
                       "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8\xE9\x87\x8A"},
                      {"\xC3\xBCml\xC3\xA4ut_\xC3\xA9t\xC3\xA9", "float", "caf\xC3\xA9"},
                      {"1st", "double", "leading digit"},
                      {"_", "int", "underscore alone"},
                      {"", "int", "empty name"},
                      {"a\tb", "int", "tab\tin comment"},
                      {"user_id", "int", ""},
                      {"userId", "int", "same CamelCase as user_id"},
                      {"x\0y"s, "int", "NUL in the name"},
                      {"bom\xEF\xBB\xBF", "int", "bom\xEF\xBB\xBF in comment, NUL \0 too"s},
                      {"bad\xFF", "int", "bad byte \xFF in comment"},
                      {"*/ //", "int", "*/ /* // `x`"},
                      {"`", "int", "`"},
                      {"`\\\"\t\r\n\x7F`", "int", "every escape inside an interpreted tag"},
                      {"\"", "int", "\""},
                      {"\\", "int", "\\"},
                      {"sep\xE2\x80\xA8", "int", "line separator \xE2\x80\xA8 here"},
                      // A letter of Unicode 14 (U+1DF00), which Go 1.19 does not know as a letter.
                      {"new\xF0\x9D\xBC\x80letter", "int", "\xF0\x9D\xBC\x80"},
                  }};
    // Names xorm would read as keywords or types, or split, and keys encoding/json would
    // drop, merge or refuse.
    Table readers{"gj_readers",
                  {
                      {"version", "int", "optimistic locking, unless quoted"},
                      {"Created", "datetime", ""},
                      {"deleted", "timestamp", ""},
                      {"default", "int", "would swallow the type"},
                      {"uuid", "uuid", "outside the map, a type to xorm"},
                      {"loc", "point", "a type xorm does not know"},
                      {"comment", "inet6", "keyword and unknown type"},
                      {"\xC5\xBF"
                       "et",
                       "int", "long s: SET to xorm"},
                      {"a, b", "int", ""},
                      {"x,y", "int", ""},
                      {"x,z", "int", ""},
                      {"x_y", "int", "keeps its key against x,y"},
                      {"q\"q", "int", ""},
                      {"-", "int", ""},
                      {"\xCF\xB4", "int", "capital theta symbol"},
                      {"\xCE\xB8", "int", "theta"},
                      {"\xE1\xBA\x9E", "int", "capital sharp s"},
                      {"\xC3\x9F", "int", "sharp s"},
                      {"f(x", "int", "an open parenthesis"},
                      {"f(x)", "int", ""},
                      {"\xC2\xA0nbsp", "int", "white space xorm trims"},
                      {"it's", "int", "no xorm syntax carries it"},
                      {"gj_embedded", "year", "named like a model"},
                      // What the older xorm reads otherwise: an embedded struct, trimmed
                      // tokens, a first "-".
                      {"extends_from", "varchar", "an embedded struct, unless quoted"},
                      {"ExtendsTo", "int", ""},
                      {"extend\xC5\xBF", "int", "long s: EXTENDS to xorm"},
                      {"loc\t", "point", "trailing tab after a type xorm does not know"},
                      {"cr\r", "int", "trailing carriage return"},
                      {"tab_default", "default\t", "DEFAULT once the older xorm trims it"},
                      {"dash_type", "-", "a first \"-\" leaves the field out"},
                      {"extends_type", "extendsx", "a type taken as an embedded struct"},
                  }};
    // The struct and its field come from one name here, and gj_readers has a column of that name
    // as well, so the name is met both inside its own model and inside another model of the same
    // package.
    Table embedded{"gj_embedded", {{"gj_embedded", "year", "named like its own table"}}};
    // These letters have no upper case, so capitalising alone cannot make the type name an
    // exported one.
    Table chinese{"\xE8\xAE\xA2\xE5\x8D\x95_\xE6\x98\x8E\xE7\xBB\x86",
                  {{"id", "int", "\xE4\xB8\xBB\xE9\x94\xAE"}}};
    // The blanks reach the type name and the file stem; a Go identifier can hold none.
    Table blank{"gj order items", {{"qty", "smallint", ""}}};
    // No columns means a struct without fields, which is still valid Go and must still compile
    // beside the others.
    Table empty{"gj_no_columns", {}};
    // A case pair of Unicode 14, which the command's tables know and Go 1.19's do not.
    Table newCase{"\xE2\xB1\x9Fgj_new_case", {{"\xEA\x9F\x81", "int", "old Polish o"}}};
    // The models share one directory and so one Go package. A table added here needs a file stem
    // and a type name that no other table has, or two models would meet in one file or declare one
    // type twice.
    return {types, hostile, readers, embedded, chinese, blank, empty, newCase};
}

TEST(GoJudge, RenderedModelsCompileAndCarryTheColumns) {
    const support::ScratchDir scratch("cp-go-judge");
    const std::string models = scratch.path() + "/models";
    std::filesystem::create_directories(models);
    const auto tables = handMadeTables();
    for (const auto& table : tables) {
        support::writeFile(models + "/" + modelFileStem(table.name) + ".go",
                           renderModel(table.name, table.columns));
    }
    // One run judges all files together, after the last is written, so that clashes between models
    // show as well as faults within one.
    const judge::Outcome outcome =
        judge::runJudge(models, judge::expectation(tables), scratch.path());
    // Status 0 is the only pass. The judge's output is printed when the check fails, and it is the
    // one clue to which model or column was at fault.
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

}  // namespace
