#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_fixture.hpp"
#include "tool/create_dir.hpp"

namespace {

namespace fs = std::filesystem;
using support::errorText;

// Making a directory and its missing parents.
class CreateDir : public support::FileFixture {};

TEST_F(CreateDir, MakesMissingParents) {
    EXPECT_EQ(errorText(tool::CreateDir(path("a/b/c"))), "");
    EXPECT_EQ(errorText(tool::CreateDir(path("a/b/c"))), "");  // already there: nothing happens
    EXPECT_EQ(errorText(tool::CreateDir(path("t/u/"))), "");   // a trailing "/" changes nothing
    fs::create_directories(path("real"));
    fs::create_directory_symlink(path("real"), path("viaLink"));
    EXPECT_EQ(errorText(tool::CreateDir(path("viaLink"))), "");
    EXPECT_EQ(errorText(tool::CreateDir(path("viaLink/new"))), "");
    EXPECT_EQ(errorText(tool::CreateDir(path("x/./y/../z"))), "");
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(path("t/u")));
    EXPECT_TRUE(fs::is_directory(path("real/new")));
    EXPECT_TRUE(fs::is_directory(path("x/z")));
    EXPECT_EQ(bits("a"), 0755u);
    EXPECT_EQ(bits("a/b/c"), 0755u);
}

TEST_F(CreateDir, NamesTheFailingPathInALineOfItsOwn) {
    put("file", "keep");
    fs::create_symlink(path("nowhere"), path("dangling"));
    fs::create_directories(path("made"));
    const struct {
        std::string dir;
        std::string printed;
    } cases[] = {
        {path("file"), "mkdir " + path("file") + ": not a directory\n"},
        // A trailing "/" changes nothing (the model writer passes its directory so).
        {path("file") + "/", "mkdir " + path("file") + "/: not a directory\n"},
        {path("dangling") + "/", "mkdir " + path("dangling") + "/: file exists\n"},
        // A parent that cannot be made is named, not the directory asked for.
        {path("file/sub/deeper"), "mkdir " + path("file") + ": not a directory\n"},
        {path("dangling"), "mkdir " + path("dangling") + ": file exists\n"},
        {path("dangling/sub"), "mkdir " + path("dangling") + ": file exists\n"},
        // Parents made before the failure stay.
        {path("made/new/file"), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(tool::CreateDir(c.dir)), c.printed) << c.dir;
    }
    EXPECT_EQ(contents("file"), "keep");
}

}  // namespace
