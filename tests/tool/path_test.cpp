/*
 * Table-driven checks of path cleaning, of the directory derived from argument zero, and of
 * existence. Cleaning compares strings alone, while the other tests first build directories and
 * links under the fixture's path(). The executable's directory also depends on process-wide state,
 * so those tests set the working directory and PWD before each call whose argument is relative.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/file_fixture.hpp"
#include "tool/path.hpp"

namespace {

namespace fs = std::filesystem;
using support::valueOf;

// Lexical cleaning, the executable's directory (from argument zero, PWD and the working
// directory) and existence.
class Path : public support::FileFixture {};

TEST_F(Path, CleanPathIsLexical) {
    // A ".." cancels the name before it, and one with nothing left to cancel stays in a relative
    // path but vanishes at the root: "a/../../b" gives "../b", "/.." gives "/". A backslash does
    // not separate, so "a\b" is one name and "a\b/.." gives ".".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "."},
        {".", "."},
        {"./", "."},
        {"/", "/"},
        {"//", "/"},
        {"a//b///c", "a/b/c"},
        {"a/./b/.", "a/b"},
        {"a/b/", "a/b"},
        {"a/b/../c", "a/c"},
        {"a/../..", ".."},
        {"../../a", "../../a"},
        {"a/../../b", "../b"},
        {"/..", "/"},
        {"/../a/..", "/"},
        {"/usr/local/bin/..", "/usr/local"},
        {"a/b/../../..", ".."},
        {"...", "..."},
        {"a\\b/..", "."},
        {"x/..y", "x/..y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::CleanPath(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST_F(Path, ExecutableDirFromArgumentZero) {
    fs::create_directories(path("wd/sub"));
    fs::current_path(path("wd/sub"));
    ::setenv("PWD", path("wd/sub").c_str(), 1);
    // PWD names this same directory, so the expected values can keep path()'s spelling even if a
    // link lies above it.
    const std::string wd = path("wd/sub");
    // The last element is dropped at the final slash before cleaning: "/usr/local/bin/../tool"
    // leaves "/usr/local/bin/..", hence "/usr/local", and the trailing slash of "//a//b/./c/"
    // keeps c in the result.
    const struct {
        const char* argumentZero;
        std::string dir;
    } cases[] = {
        {"create_project", wd},  // found through the command search path
        {"", wd},
        {"./create_project", wd},
        {"bin/create_project", wd + "/bin"},
        {"../create_project", path("wd")},
        {"../../../../../../../../../../../../../../../x", "/"},
        {"/usr/local/bin/../tool", "/usr/local"},
        {"/tool", "/"},
        {"//a//b/./c/", "/a/b/c"},
        // A backslash is a character of a file name like any other.
        {"back\\slash/create_project", wd + "/back\\slash"},
        {"/src/we\\ird/morvane_pluxo/cp", "/src/we\\ird/morvane_pluxo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueOf(tool::ExecutableDir(c.argumentZero)), c.dir)
            << '"' << c.argumentZero << '"';
    }
}

TEST_F(Path, WorkingDirectoryTakesPwdOnlyWhenItNamesDot) {
    fs::create_directories(path("real/dir"));
    fs::create_directory_symlink(path("real/dir"), path("link"));
    fs::create_directories(path("other"));
    fs::current_path(path("link"));  // the kernel's answer is now .../real/dir
    // The kernel's answer holds no links, so the expected path must be resolved too, in case the
    // fixture's own directory is reached through one.
    const std::string real = fs::canonical(path("real/dir")).string();
    // PWD counts only when it is absolute and leads to the current directory; otherwise the
    // kernel's answer is used. An accepted PWD keeps its link but is still cleaned, so "link/."
    // gives "link/bin".
    const struct {
        const char* name;
        std::optional<std::string> pwd;
        std::string dir;
    } cases[] = {
        {"PWD through the link", path("link"), path("link") + "/bin"},
        {"PWD unset", std::nullopt, real + "/bin"},
        {"PWD relative", "link", real + "/bin"},
        {"PWD another directory", path("other"), real + "/bin"},
        {"PWD missing", path("gone"), real + "/bin"},
        {"PWD not cleaned", path("link") + "/.", path("link") + "/bin"},
    };
    for (const auto& c : cases) {
        if (c.pwd) {
            ::setenv("PWD", c.pwd->c_str(), 1);
        } else {
            ::unsetenv("PWD");
        }
        EXPECT_EQ(valueOf(tool::ExecutableDir("bin/create_project")), c.dir) << c.name;
    }
}

TEST_F(Path, LostWorkingDirectoryIsTheError) {
    fs::create_directories(path("doomed"));
    fs::current_path(path("doomed"));
    ::setenv("PWD", path("doomed").c_str(), 1);
    // The directory must be entered before it is removed. The process then stands in a directory
    // without a name: PWD leads nowhere and the kernel has no path to give.
    fs::remove(path("doomed"));

    EXPECT_EQ(valueOf(tool::ExecutableDir("bin/create_project")),
              "error: getwd: no such file or directory\n");
    // An absolute argument zero never needs the working directory.
    EXPECT_EQ(valueOf(tool::ExecutableDir("/opt/x/create_project")), "/opt/x");
}

TEST_F(Path, ExistsFollowsLinks) {
    fs::create_directories(path("dir"));
    put("file", "x");
    fs::create_symlink(path("missing"), path("dangling"));
    fs::create_symlink(path("dir"), path("dirlink"));
    // A link to itself can never be resolved; the lookup fails and must count as not existing.
    fs::create_symlink(path("loop"), path("loop"));
    // The target decides, not the link. A trailing slash asks for a directory, so "dir/" exists
    // and "file/" does not.
    const struct {
        const char* rel;
        bool exists;
    } cases[] = {
        {"dir", true},       {"file", true},       {"dirlink", true}, {"dir/", true},
        {"dangling", false}, {"missing", false},   {"file/x", false}, {"file/", false},
        {"loop", false},     {"missing/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::Exists(path(c.rel)), c.exists) << c.rel;
    }
}

}  // namespace
