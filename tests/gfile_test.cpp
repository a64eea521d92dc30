/*
 * Exercises path cleaning, executable and root lookup, and the creating, reading and writing of
 * files against a real temporary directory, down to messages, mode bits and exit status. Two kinds
 * of failure are kept apart: some are printed on standard output and set a run-failed flag while
 * the program goes on, others panic and exit with status 2. The panicking ones run as death tests
 * in a child process, whose changes on disk the parent can then inspect. Working directory, PWD,
 * file-creation mask, run-failed flag and program name belong to the whole process, so tests that
 * change them put them back or clear them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "internal/tool/Gfile.hpp"
#include "internal/tool/Report.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards, with the working directory, PWD and the
// file-creation mask put back as they were.
class GfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cp-gfile-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and the
        // name is final only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        oldCwd_ = fs::current_path();
        if (const char* pwd = std::getenv("PWD")) {
            // Copied, because a later setenv may invalidate the pointer from getenv. An unset PWD
            // stays nullopt, distinct from an empty one.
            oldPwd_ = pwd;
        }
        // A fixed mask makes the expected modes independent of the caller's environment: 0666 less
        // 022 is 0644 for files, 0777 less 022 is 0755 for directories.
        oldMask_ = ::umask(022);
        tool::ResetRunFailed();
    }
    void TearDown() override {
        // Must come before the removal below, since a test may have left the process inside the
        // directory about to be deleted.
        fs::current_path(oldCwd_);
        if (oldPwd_) {
            ::setenv("PWD", oldPwd_->c_str(), 1);
        } else {
            ::unsetenv("PWD");
        }
        ::umask(oldMask_);
        tool::ResetRunFailed();
        fs::remove_all(dir_);
    }

    std::string path(const std::string& rel) const { return dir_ + "/" + rel; }
    void put(const std::string& rel, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before the caller's next step.
        std::ofstream(path(rel), std::ios::binary) << content;
    }
    // A file that cannot be opened also gives "", so tests that expect an empty file check
    // separately that it exists.
    std::string contents(const std::string& rel) const {
        std::ifstream in(path(rel), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    mode_t bits(const std::string& rel) const {
        struct stat st {};
        EXPECT_EQ(::stat(path(rel).c_str(), &st), 0) << rel;
        // Drops the file type and keeps the permission, set-id and sticky bits.
        return st.st_mode & 07777;
    }

    std::string dir_;

  private:
    fs::path oldCwd_;
    std::optional<std::string> oldPwd_;
    mode_t oldMask_ = 022;
};

// Regex-quotes a text for the death-test matchers.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Paths and messages hold characters such as "." that a regex would read as operators;
        // "a.b" becomes "a\.b" and matches only itself.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// None of these paths needs to exist. In "a/../../b" the first ".." cancels "a" and the second has
// nothing left to cancel, so it stays and gives "../b"; below a leading "/" such a surplus ".."
// disappears instead. A backslash is an ordinary character here, so "a\b" is one element that a
// single ".." removes.
TEST(CleanPath, IsLexical) {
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
        // The quotes keep an empty input visible in the failure message.
        EXPECT_EQ(tool::CleanPath(c.in), c.out) << '"' << c.in << '"';
    }
}

// The last element is cut off before the rest is cleaned, so "/usr/local/bin/../tool" gives
// "/usr/local" while "//a//b/./c/", whose last element is empty, keeps "c". Unlike CleanPath, this
// function turns backslashes into slashes. A relative argument is joined to the working directory,
// and climbing above the root stops at "/".
TEST_F(GfileTest, ExecutableDirFromArgumentZero) {
    fs::create_directories(path("wd/sub"));
    // The directory change and the PWD below must agree; otherwise the expected paths would depend
    // on how the kernel spells a temporary directory reached through a link.
    fs::current_path(path("wd/sub"));
    ::setenv("PWD", path("wd/sub").c_str(), 1);
    const std::string wd = path("wd/sub");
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
        {"back\\slash/create_project", wd + "/back/slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::ExecutableDir(c.argumentZero), c.dir) << '"' << c.argumentZero << '"';
    }
    EXPECT_FALSE(tool::RunFailed());
}

TEST_F(GfileTest, WorkingDirectoryTakesPwdOnlyWhenItNamesDot) {
    fs::create_directories(path("real/dir"));
    fs::create_directory_symlink(path("real/dir"), path("link"));
    fs::create_directories(path("other"));
    fs::current_path(path("link"));  // the kernel's answer is now .../real/dir
    // Canonical form, because the temporary directory's own path may pass through a link that the
    // kernel's answer has resolved.
    const std::string real = fs::canonical(path("real/dir")).string();
    const struct {
        const char* name;
        // nullopt stands for an unset variable.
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
    // The working directory stays the same for every case; only PWD changes. A value is taken when
    // it is absolute and names the current directory, even if spelled "link/.", which the join
    // with "bin" then cleans.
    for (const auto& c : cases) {
        if (c.pwd) {
            ::setenv("PWD", c.pwd->c_str(), 1);
        } else {
            ::unsetenv("PWD");
        }
        EXPECT_EQ(tool::ExecutableDir("bin/create_project"), c.dir) << c.name;
    }
}

TEST_F(GfileTest, LostWorkingDirectoryIsPrintedAndGivesEmptyPath) {
    fs::create_directories(path("doomed"));
    fs::current_path(path("doomed"));
    ::setenv("PWD", path("doomed").c_str(), 1);
    // Removed while the process is still inside it, so neither PWD nor the kernel can supply a
    // working directory any more.
    fs::remove(path("doomed"));

    testing::internal::CaptureStdout();
    const std::string relative = tool::ExecutableDir("bin/create_project");
    const std::string printed = testing::internal::GetCapturedStdout();
    // The lookup does not panic: the caller gets an empty path, and the failure shows only in the
    // printed line and the flag.
    EXPECT_EQ(relative, "");
    EXPECT_EQ(printed, "getwd: no such file or directory\n");
    EXPECT_TRUE(tool::RunFailed());

    // An absolute argument zero never needs the working directory.
    tool::ResetRunFailed();
    testing::internal::CaptureStdout();
    EXPECT_EQ(tool::ExecutableDir("/opt/x/create_project"), "/opt/x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(tool::RunFailed());
}

// The path is cut right after the last occurrence of the marker. The match is on plain text, not
// whole path elements, so a suffix such as "2" is cut off and a prefix such as "old_" stays;
// letter case counts. Without a marker, a directory ending in /console/create_project loses that
// ending, which can leave an empty root.
TEST(GetRootPath, EndsWithTheLastMarker) {
    const struct {
        const char* argumentZero;
        const char* root;
    } cases[] = {
        {"/home/dev/morvane_pluxo/console/create_project/create_project",
         "/home/dev/morvane_pluxo"},
        {"/a/morvane_pluxo/b/morvane_pluxo/console/create_project/cp",
         "/a/morvane_pluxo/b/morvane_pluxo"},
        {"/x/morvane_pluxo/cp", "/x/morvane_pluxo"},
        {"/x/morvane_pluxo2/bin/cp", "/x/morvane_pluxo"},
        {"/x/old_morvane_pluxo/bin/cp", "/x/old_morvane_pluxo"},
        // No marker: a checkout cloned under another name still has the command's directory.
        {"/src/pluxo/console/create_project/create_project", "/src/pluxo"},
        {"/x/Morvane_Pluxo/console/create_project/cp", "/x/Morvane_Pluxo"},
        {"/console/create_project/create_project", ""},
    };
    for (const auto& c : cases) {
        tool::SetProgramName(c.argumentZero);
        EXPECT_EQ(tool::GetRootPath(), c.root) << c.argumentZero;
    }
    // The program name outlives the test, so it is blanked for whatever runs next.
    tool::SetProgramName("");
}

// The fallback without a marker needs /console/create_project at the very end of the directory:
// one more "bin" below it is already fatal.
TEST(GetRootPathDeathTest, OutsideAnyCheckoutIsFatal) {
    const struct {
        const char* argumentZero;
        const char* dir;
    } cases[] = {
        {"/opt/bin/create_project", "/opt/bin"},
        {"/x/Morvane_Pluxo/bin/cp", "/x/Morvane_Pluxo/bin"},
        {"/src/pluxo/console/create_project/bin/cp", "/src/pluxo/console/create_project/bin"},
    };
    for (const auto& c : cases) {
        // Set before EXPECT_EXIT, so that the child process runs with this name.
        tool::SetProgramName(c.argumentZero);
        EXPECT_EXIT(
            tool::GetRootPath(), testing::ExitedWithCode(2),
            "^panic: the executable must lie inside a checkout of the code base .*not in \"" +
                quoted(c.dir) + "\"\n")
            << c.argumentZero;
    }
    // Still uses the name from the last case. The closing "$" requires this file's frame to be the
    // last one, with no test-framework frames after it.
    EXPECT_EXIT(
        tool::GetRootPath(), testing::ExitedWithCode(2),
        "\t\tinternal/tool/Gfile\\.cpp:[0-9]+\n\t[^\n]*\n\t\ttests/gfile_test\\.cpp:[0-9]+\n$");
    tool::SetProgramName("");
}

// A link counts only if its target can be reached, so the dangling link and the one pointing at
// itself do not exist. "file/" is false because a trailing slash asks for a directory, which
// "dir/" satisfies.
TEST_F(GfileTest, ExistFollowsLinksAndAnswersLikeFileExists) {
    fs::create_directories(path("dir"));
    put("file", "x");
    fs::create_symlink(path("missing"), path("dangling"));
    fs::create_symlink(path("dir"), path("dirlink"));
    fs::create_symlink(path("loop"), path("loop"));
    const struct {
        const char* rel;
        bool exists;
    } cases[] = {
        {"dir", true},       {"file", true},       {"dirlink", true}, {"dir/", true},
        {"dangling", false}, {"missing", false},   {"file/x", false}, {"file/", false},
        {"loop", false},     {"missing/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::Exist(path(c.rel)), c.exists) << c.rel;
        EXPECT_EQ(tool::FileExists(path(c.rel)), c.exists) << c.rel;
    }
}

TEST_F(GfileTest, CreateDirMakesMissingParents) {
    testing::internal::CaptureStdout();
    tool::CreateDir(path("a/b/c"));
    tool::CreateDir(path("a/b/c"));  // already there: nothing happens
    tool::CreateDir(path("t/u/"));   // a trailing "/" changes nothing
    fs::create_directories(path("real"));
    fs::create_directory_symlink(path("real"), path("viaLink"));
    // A link to a directory counts as that directory: this call has nothing to make, and the next
    // one creates "new" inside "real".
    tool::CreateDir(path("viaLink"));
    tool::CreateDir(path("viaLink/new"));
    tool::CreateDir(path("x/./y/../z"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(tool::RunFailed());
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(path("t/u")));
    EXPECT_TRUE(fs::is_directory(path("real/new")));
    EXPECT_TRUE(fs::is_directory(path("x/z")));
    // The parent gets the same mode as the directory asked for: 0777 less the mask 022.
    EXPECT_EQ(bits("a"), 0755u);
    EXPECT_EQ(bits("a/b/c"), 0755u);
}

TEST_F(GfileTest, CreateDirPrintsTheFailingPathWithoutLineFeed) {
    put("file", "keep");
    // The link's target is missing but its name is taken, so mkdir on it reports "file exists".
    fs::create_symlink(path("nowhere"), path("dangling"));
    fs::create_directories(path("made"));
    const struct {
        std::string dir;
        // The exact output, or empty when the call is expected to succeed.
        std::string printed;
    } cases[] = {
        {path("file"), "mkdir " + path("file") + ": not a directory"},
        // A trailing "/" changes nothing (the model writer passes its directory so).
        {path("file") + "/", "mkdir " + path("file") + "/: not a directory"},
        {path("dangling") + "/", "mkdir " + path("dangling") + "/: file exists"},
        // A parent that cannot be made is named, not the directory asked for.
        {path("file/sub/deeper"), "mkdir " + path("file") + ": not a directory"},
        {path("dangling"), "mkdir " + path("dangling") + ": file exists"},
        {path("dangling/sub"), "mkdir " + path("dangling") + ": file exists"},
        // Parents made before the failure stay.
        {path("made/new/file"), ""},
    };
    for (const auto& c : cases) {
        // The flag stays set once raised, so without this reset a successful case would inherit
        // the failure of the one before.
        tool::ResetRunFailed();
        testing::internal::CaptureStdout();
        tool::CreateDir(c.dir);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.dir;
        // Printing and the flag go together: the flag is raised exactly in the cases that print a
        // message.
        EXPECT_EQ(tool::RunFailed(), !c.printed.empty()) << c.dir;
    }
    EXPECT_EQ(contents("file"), "keep");
}

TEST_F(GfileTest, WriteFileLeavesExactlyTheData) {
    // The explicit length is needed because the text holds a zero byte, at which the constructor
    // would otherwise stop.
    const std::string binary("a\r\n\0b\n", 6);
    EXPECT_TRUE(tool::WriteFile(path("new"), binary));
    EXPECT_EQ(contents("new"), binary);
    EXPECT_EQ(bits("new"), 0644u);

    EXPECT_TRUE(tool::WriteFile(path("empty"), ""));
    // Needed beside the content check, since contents() returns "" for a missing file too.
    EXPECT_TRUE(fs::exists(path("empty")));
    EXPECT_EQ(contents("empty"), "");

    // Longer than the new text, so leftover bytes would show if the old content were not cut off.
    put("longer", "a much longer earlier content");
    ::chmod(path("longer").c_str(), 0600);
    EXPECT_TRUE(tool::WriteFile(path("longer"), "short"));
    EXPECT_EQ(contents("longer"), "short");
    EXPECT_EQ(bits("longer"), 0600u);  // an existing file keeps its own bits

    EXPECT_TRUE(tool::WriteFile(path("longer"), ""));
    EXPECT_EQ(contents("longer"), "");

    const std::string big(3 << 20, 'z');  // more than one write call may store
    EXPECT_TRUE(tool::WriteFile(path("big"), big));
    EXPECT_EQ(contents("big"), big);
}

TEST_F(GfileTest, ReadFileReturnsContentOrCreatesAnEmptyFile) {
    put("text", std::string("x\0y\n", 4));
    EXPECT_EQ(tool::ReadFile(path("text")), std::string("x\0y\n", 4));

    put("empty", "");
    EXPECT_EQ(tool::ReadFile(path("empty")), "");
    EXPECT_EQ(contents("empty"), "");

    // Reading a missing file is no failure: it returns an empty text and leaves a new empty file
    // behind, as the next lines check.
    EXPECT_EQ(tool::ReadFile(path("missing")), "");
    EXPECT_TRUE(fs::is_regular_file(path("missing")));
    EXPECT_EQ(bits("missing"), 0644u);  // 0666 less the mask 022
    EXPECT_EQ(contents("missing"), "");
}

using GfileDeathTest = GfileTest;

// A directory fails at different steps: opening it for writing is refused at once, while opening
// it for reading works and only the read fails, hence "open" in one message and "read" in the
// other.
TEST_F(GfileDeathTest, FileOperationFailuresAreFatal) {
    fs::create_directories(path("dir"));
    put("file", "x");
    const struct {
        const char* name;
        // Lambdas without captures convert to this pointer type, so the path has to come in as the
        // argument.
        void (*operation)(const std::string&);
        std::string target;
        std::string text;
    } cases[] = {
        {"write into a missing directory", [](const std::string& p) { tool::WriteFile(p, "x"); },
         path("nodir/f"), "open " + path("nodir/f") + ": no such file or directory"},
        {"write onto a directory", [](const std::string& p) { tool::WriteFile(p, "x"); },
         path("dir"), "open " + path("dir") + ": is a directory"},
        {"write below a regular file", [](const std::string& p) { tool::WriteFile(p, "x"); },
         path("file/f"), "open " + path("file/f") + ": not a directory"},
        {"read in a missing directory", [](const std::string& p) { tool::ReadFile(p); },
         path("nodir/f"), "open " + path("nodir/f") + ": no such file or directory"},
        {"read below a regular file", [](const std::string& p) { tool::ReadFile(p); },
         path("file/f"), "open " + path("file/f") + ": not a directory"},
        {"read a directory", [](const std::string& p) { tool::ReadFile(p); }, path("dir"),
         "read " + path("dir") + ": is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(c.operation(c.target), testing::ExitedWithCode(2),
                    "^panic: " + quoted(c.text) + "\n")
            << c.name;
    }
    // The child works on the same disk, so the parent can see that no missing parent directory was
    // created and that the regular file kept its content.
    EXPECT_FALSE(fs::exists(path("nodir")));
    EXPECT_EQ(contents("file"), "x");
}

TEST_F(GfileDeathTest, FailedWriteOfAnExistingFileIsFatal) {
    // This device can be opened for writing but refuses the data with "no space left on device",
    // which reaches the write failure without filling a disk.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_EXIT(tool::WriteFile("/dev/full", "x"), testing::ExitedWithCode(2),
                "^panic: write /dev/full: no space left on device\n");
}

// The WriteFile frame must follow directly after the blank line, so frames of the panic machinery
// itself may not come first, and this file's frame must be the last.
TEST_F(GfileDeathTest, TraceNamesWhereTheFailureAroseAndTheCaller) {
    // The caller's frame is this file; the failure's own frame is in the utilities.
    EXPECT_EXIT(tool::WriteFile(path("nodir/f"), "x"), testing::ExitedWithCode(2),
                "\n\n\t[^\n]*WriteFile[^\n]*\n\t\tinternal/tool/Gfile\\.cpp:[0-9]+\n"
                "\t[^\n]*\n\t\ttests/gfile_test\\.cpp:[0-9]+\n$");
}

// The limit is inclusive: a file of exactly kReadLimit bytes is returned whole, and one byte more
// panics instead of returning a shortened text.
TEST_F(GfileDeathTest, ReadFileTakesUpToTheLimitAndNoMore) {
    put("limit", std::string(tool::kReadLimit, ' '));
    EXPECT_EQ(tool::ReadFile(path("limit")).size(), tool::kReadLimit);
    put("beyond", std::string(tool::kReadLimit + 1, ' '));
    EXPECT_EXIT(tool::ReadFile(path("beyond")), testing::ExitedWithCode(2),
                "^panic: " + quoted("read " + path("beyond") + ": file too large") + "\n");
}

// A rewrite that fails half way (here at a file-size limit) has already truncated the file:
// the first line keeps its form, and the trace opens with a note that the file is partial.
TEST_F(GfileDeathTest, FailedRewriteSaysTheFileMayBePartial) {
    put("model", "old");
    const std::string target = path("model");
    // Called only inside EXPECT_EXIT, so the ignored signal and the lowered limit end with the
    // child and do not affect later tests.
    const auto rewriteBeyondTheLimit = [&target] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 3 MiB against a limit of 4096 bytes: the first 4096 are stored, and writing past them
        // fails.
        tool::WriteFile(target, std::string(3 << 20, 'n'));
    };
    EXPECT_EXIT(rewriteBeyondTheLimit(), testing::ExitedWithCode(2),
                "^panic: " + quoted("write " + target + ": file too large") +
                    "\n\nnote: " + quoted(target) +
                    " was truncated when it was opened, so it may now hold only part "
                    "of the new text\n\t[^\n]*WriteFile");
    // The parent sees what the child left: "old" is gone and the file stops at the limit, which is
    // the partial state the note warns about.
    EXPECT_EQ(contents("model"), std::string(4096, 'n'));
}

// The comparison that spares an identical file looks at every byte, not only the size.
TEST_F(GfileTest, IdenticalFileIsLeftAloneAndAnyOtherRewritten) {
    // At 3 MiB, with the difference in the last byte, a comparison that stopped after an early
    // part of the file would wrongly take the two as identical.
    const std::string big(3 << 20, 'z');
    std::string lastByteDiffers = big;
    lastByteDiffers.back() = 'y';
    // "shorter" and "longer" differ only in length, one text being the start of the other, so
    // comparing just the common part would miss them.
    const struct {
        const char* name;
        std::string before;
        std::string data;
        bool untouched;
    } cases[] = {
        {"identical", big, big, true},
        {"identical and empty", "", "", true},
        {"the last byte differs", big, lastByteDiffers, false},
        {"shorter", big, big.substr(1), false},
        {"longer", big.substr(1), big, false},
    };
    for (const auto& c : cases) {
        put("f", c.before);
        // The first entry is the access time, the second the modification time. Both lie far in
        // the past, so any rewrite gives a clearly different modification time.
        const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path("f").c_str(), longAgo, 0), 0);
        EXPECT_TRUE(tool::WriteFile(path("f"), c.data));
        // A plain truth check, so that a failure does not print megabytes of text.
        EXPECT_TRUE(contents("f") == c.data) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(path("f").c_str(), &st), 0);
        // An unchanged modification time shows that the file was not written; it must hold in
        // exactly the cases marked untouched.
        EXPECT_EQ(st.st_mtim.tv_sec == longAgo[1].tv_sec, c.untouched) << c.name;
    }
}

}  // namespace
