/*
 * Checks that reading returns a file's bytes unchanged or an error naming the failed step and the
 * path, and that it leaves the disk as it was. valueOf shows a failure with "error: " in front,
 * errorText gives the bare text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_fixture.hpp"
#include "tool/read_file.hpp"

namespace {

namespace fs = std::filesystem;
using support::errorText;
using support::valueOf;

// Reading a whole file, up to the limit.
class ReadFile : public support::FileFixture {};

// Reading never creates or changes anything.
TEST_F(ReadFile, OnlyReads) {
    // The length is given because the text holds a NUL, at which a plain literal would end.
    put("text", std::string("x\0y\n", 4));
    EXPECT_EQ(valueOf(tool::ReadFile(path("text"))), std::string("x\0y\n", 4));
    put("empty", "");
    EXPECT_EQ(valueOf(tool::ReadFile(path("empty"))), "");
    EXPECT_EQ(valueOf(tool::ReadFile(path("missing"))),
              "error: open " + path("missing") + ": no such file or directory");
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(ReadFile, FailuresAreErrors) {
    fs::create_directories(path("dir"));
    put("file", "x");
    // A directory can be opened for reading, so its error comes from the read; the other two
    // already fail at the open.
    const struct {
        const char* name;
        std::string target;
        std::string text;
    } cases[] = {
        {"read in a missing directory", path("nodir/f"),
         "open " + path("nodir/f") + ": no such file or directory"},
        {"read below a regular file", path("file/f"),
         "open " + path("file/f") + ": not a directory"},
        {"read a directory", path("dir"), "read " + path("dir") + ": is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(tool::ReadFile(c.target)), c.text) << c.name;
    }
    EXPECT_FALSE(fs::exists(path("nodir")));
    EXPECT_EQ(contents("file"), "x");
}

TEST_F(ReadFile, TakesUpToTheLimitAndNoMore) {
    // The limit is inclusive: exactly kReadLimit bytes are returned whole, and one byte more is an
    // error, not a shortened text.
    put("limit", std::string(tool::kReadLimit, ' '));
    EXPECT_EQ(valueOf(tool::ReadFile(path("limit"))).size(), tool::kReadLimit);
    put("beyond", std::string(tool::kReadLimit + 1, ' '));
    EXPECT_EQ(errorText(tool::ReadFile(path("beyond"))),
              "read " + path("beyond") + ": file too large");
}

}  // namespace
