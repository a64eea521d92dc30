/*
 * Runs the model writing step through the fixture's write() on a real directory tree and compares
 * the files it leaves with renderModel's text for the same columns. The outcome keeps two things
 * apart: failures, a list, and fatal, which when set holds the error that ended the step. With an
 * empty project name the files go to models, which the step creates; with a project name they go
 * to that project's models directory, which must already be there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "golang/gofmt_layout.hpp"
#include "model/renderer.hpp"
#include "support/file_helpers.hpp"
#include "support/model_dir.hpp"

namespace {

using namespace model;
using namespace support;

TEST_F(WriteModels, MakesTheModelDirectoryEvenWithoutEntries) {
    // An empty catalogue has no file to write, so the directory can only come from the step
    // itself.
    const tool::Outcome outcome = write("", {});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(outcome.fatal);
    EXPECT_TRUE(std::filesystem::is_directory(dir("models")));
    EXPECT_TRUE(tree("models").empty());
}

TEST_F(WriteModels, NamesEachFileAfterItsTable) {
    const std::string old = "package models\nstale text that must go away entirely";
    std::filesystem::create_directories(dir("models"));
    support::writeFile(dir("models/UserInfo.go"), old);
    // Empty and blank-led names; a name given twice is written twice, the later text last.
    const tool::Outcome outcome = write("", {{"audit_log", {}},
                                             {"", {{"id", "int", ""}}},
                                             {"user_info", {{"a", "int", ""}}},
                                             {" x", {{"b", "int", ""}}},
                                             {"user_info", {{"c", "date", "last"}}}});
    EXPECT_TRUE(outcome.failures.empty());
    // Five entries leave four files, since user_info comes twice. The empty name gives X.go and "
    // x" gives "X x.go", which sorts first because a blank is a lower byte than a dot.
    EXPECT_EQ(tree("models"),
              (std::vector<std::string>{"AuditLog.go", "UserInfo.go", "X x.go", "X.go"}));
    EXPECT_EQ(support::readFile(dir("models/AuditLog.go")), renderModel("audit_log", {}));
    EXPECT_EQ(support::readFile(dir("models/X.go")), renderModel("", {{"id", "int", ""}}));
    EXPECT_EQ(support::readFile(dir("models/X x.go")), renderModel(" x", {{"b", "int", ""}}));
    // The old text is gone.
    EXPECT_EQ(support::readFile(dir("models/UserInfo.go")),
              renderModel("user_info", {{"c", "date", "last"}}));
}

TEST_F(WriteModels, WritesIntoTheProjectWithoutCreatingAnything) {
    // The project's directory is made here because the step does not make it; the last check shows
    // that no models directory appears beside the project either.
    std::filesystem::create_directories(dir("shop/models"));
    write("shop", {{"shop_order", {{"id", "bigint", "row number"}}}});
    EXPECT_EQ(tree("shop/models"), std::vector<std::string>{"ShopOrder.go"});
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

// A file name the file system refuses (no table the server holds has one so long, but a file
// system may take far fewer bytes): the files before it are whole, none after it.
TEST_F(WriteModels, NameTooLongEndsTheStepAfterTheEarlierFiles) {
    // The first letter is raised, so the file name is X, 299 times x and .go: 303 bytes, above the
    // 255 that common Linux file systems allow.
    const std::string longName(300, 'x');
    const tool::Outcome outcome = write(
        "",
        {{"a", {{"id", "int", ""}}}, {longName, {{"id", "int", ""}}}, {"b", {{"id", "int", ""}}}});
    // ASSERT stops the test here when fatal is unset, as the next check dereferences it.
    ASSERT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.fatal->text,
              "open " + dir("models/X" + std::string(299, 'x') + ".go") + ": file name too long");
    EXPECT_EQ(tree("models"), std::vector<std::string>{"A.go"});
    EXPECT_EQ(support::readFile(dir("models/A.go")), renderModel("a", {{"id", "int", ""}}));
}

TEST_F(WriteModels, MissingProjectModelDirectoryEndsTheStep) {
    // The error names A.go, the first table's file: the step ends there, and the missing directory
    // is reported as fatal, not as a failure of one table.
    const tool::Outcome outcome = write("gone", {{"a", {}}, {"b", {}}});
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.fatal->text,
              "open " + dir("gone/models/A.go") + ": no such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir("gone")));
    EXPECT_FALSE(std::filesystem::exists(dir("models")));
}

// A model that replaces one in gofmt's layout comes in that layout; every other file, and
// a new one, gets the fixed layout.
TEST_F(WriteModels, TheLayoutFollowsTheModelItReplaces) {
    // The new columns change a comment and add a time field, so old and new text differ in either
    // layout and a file left untouched would fail.
    const std::vector<Column> before = {{"id", "int", "key"}, {"name", "varchar", "old"}};
    const std::vector<Column> after = {
        {"id", "int", "key"}, {"name", "varchar", "new"}, {"created_at", "datetime", "added"}};
    const std::string oldFixed = renderModel("t", before);
    const std::string oldGofmt = golang::gofmtLayout(oldFixed).value();
    const std::string newFixed = renderModel("t", after);
    const std::string newGofmt = golang::gofmtLayout(newFixed).value();
    // One comment line added to gofmt's text is enough to get the fixed layout. In the last case
    // the held file is in gofmt's layout, but the column comment follows the slashes directly and
    // reads //go:build ignore, so the fixed layout is expected.
    const struct {
        const char* name;
        std::optional<std::string> held;
        std::vector<Column> columns;
        std::string written;
    } cases[] = {
        {"gofmt's layout", oldGofmt, after, newGofmt},
        {"the fixed layout", oldFixed, after, newFixed},
        {"nothing there", std::nullopt, after, newFixed},
        {"gofmt's layout edited by hand", oldGofmt + "\n// note\n", after, newFixed},
        {"no model at all", "package models\n", after, newFixed},
        {"a new comment gofmt would take for a build constraint",
         oldGofmt,
         {{"id", "int", "go:build ignore"}},
         renderModel("t", {{"id", "int", "go:build ignore"}})},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty directory: a T.go left by the case before would otherwise
        // choose the layout, above all where nothing is held.
        std::filesystem::remove_all(dir("models"));
        std::filesystem::create_directories(dir("models"));
        if (c.held) {
            support::writeFile(dir("models/T.go"), *c.held);
        }
        const tool::Outcome outcome = write("", {{"t", c.columns}});
        EXPECT_TRUE(outcome.failures.empty() && !outcome.fatal) << c.name;
        EXPECT_EQ(support::readFile(dir("models/T.go")), c.written) << c.name;
    }
}

}  // namespace
