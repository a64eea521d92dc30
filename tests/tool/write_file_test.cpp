#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/file_fixture.hpp"
#include "support/file_helpers.hpp"
#include "tool/create_dir.hpp"
#include "tool/expected.hpp"
#include "tool/read_file.hpp"
#include "tool/report.hpp"
#include "tool/write_file.hpp"
#include "tool/write_seams.hpp"

namespace {

namespace fs = std::filesystem;
using support::errorText;
using support::inodeOf;

// The whole-file writes: replacing in one step, creating without replacing, an empty file
// where nothing stands.
class WriteFile : public support::FileFixture {};

// The seams of a real run, with a prefix of the tests' own.
tool::WriteSeams seams() {
    return tool::SystemWriteSeams(".files-test-");
}

// What the run prints on standard error for an error that ends it.
std::string panicText(const tool::Error& error) {
    testing::internal::CaptureStderr();
    tool::PrintPanic(error);
    return testing::internal::GetCapturedStderr();
}

bool matches(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

// Regex-quotes a text for the matchers.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

TEST_F(WriteFile, LeavesExactlyTheData) {
    const std::string binary("a\r\n\0b\n", 6);
    EXPECT_EQ(errorText(tool::WriteFile(path("new"), binary, seams())), "");
    EXPECT_EQ(contents("new"), binary);
    EXPECT_EQ(bits("new"), 0644u);

    EXPECT_EQ(errorText(tool::WriteFile(path("empty"), "", seams())), "");
    EXPECT_TRUE(fs::exists(path("empty")));
    EXPECT_EQ(contents("empty"), "");

    put("longer", "a much longer earlier content");
    ::chmod(path("longer").c_str(), 0600);
    EXPECT_EQ(errorText(tool::WriteFile(path("longer"), "short", seams())), "");
    EXPECT_EQ(contents("longer"), "short");
    EXPECT_EQ(bits("longer"), 0600u);  // an existing file keeps its own bits

    EXPECT_EQ(errorText(tool::WriteFile(path("longer"), "", seams())), "");
    EXPECT_EQ(contents("longer"), "");

    const std::string big(3 << 20, 'z');  // more than one write call may store
    EXPECT_EQ(errorText(tool::WriteFile(path("big"), big, seams())), "");
    EXPECT_EQ(contents("big"), big);
}

// A missing file is made empty only when asked, never through a link.
TEST_F(WriteFile, MissingFileIsMadeEmptyOnlyOnRequest) {
    put("text", std::string("x\0y\n", 4));

    // A link that leads nowhere, to a file outside: neither followed nor replaced.
    const std::string outside = path("outside/config");
    fs::create_directories(path("outside"));
    fs::create_symlink(outside, path("dangling"));
    const struct {
        const char* rel;
        std::string result;  // "made", "left", "link to <target>" or the error's text
        std::string after;
    } cases[] = {
        {"missing", "made", ""},
        {"text", "left", std::string("x\0y\n", 4)},
        {"nodir/f", "open " + path("nodir/f") + ": no such file or directory", "(unreadable)"},
        {"dangling", "link to " + outside, "(unreadable)"},
    };
    for (const auto& c : cases) {
        const tool::Expected<tool::EmptyFileCreation> made =
            tool::CreateEmptyFileIfMissing(path(c.rel));
        const std::string result = !made ? made.error().text
                                   : made->danglingLinkTarget
                                       ? "link to " + *made->danglingLinkTarget
                                   : made->created ? "made"
                                                   : "left";
        EXPECT_EQ(result, c.result) << c.rel;
        EXPECT_EQ(contents(c.rel), c.after) << c.rel;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    EXPECT_EQ(bits("missing"), 0644u);  // 0666 less the mask 022
}

TEST_F(WriteFile, FailuresAreErrors) {
    fs::create_directories(path("dir"));
    put("file", "x");
    const struct {
        const char* name;
        std::string (*operation)(const std::string&);
        std::string target;
        std::string text;
    } cases[] = {
        {"write into a missing directory",
         [](const std::string& p) { return errorText(tool::WriteFile(p, "x", seams())); },
         path("nodir/f"), "open " + path("nodir/f") + ": no such file or directory"},
        {"write onto a directory",
         [](const std::string& p) { return errorText(tool::WriteFile(p, "x", seams())); },
         path("dir"), "open " + path("dir") + ": is a directory"},
        {"write below a regular file",
         [](const std::string& p) { return errorText(tool::WriteFile(p, "x", seams())); },
         path("file/f"), "open " + path("file/f") + ": not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation(c.target), c.text) << c.name;
    }
    EXPECT_FALSE(fs::exists(path("nodir")));
    EXPECT_EQ(contents("file"), "x");
}

TEST_F(WriteFile, FailedWriteOfAnExistingFileIsAnError) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_EQ(errorText(tool::WriteFile("/dev/full", "x", seams())),
              "write /dev/full: no space left on device");
}

TEST_F(WriteFile, TraceNamesWhereTheFailureAroseAndTheCaller) {
    // The caller's frame is this file; the failure's own frame is in the utilities.
    const tool::Expected<void> written = tool::WriteFile(path("nodir/f"), "x", seams());
    ASSERT_FALSE(written);
    const std::string printed = panicText(written.error());
    EXPECT_TRUE(matches(printed,
                        "\n\n\t[^\n]*WriteFile[^\n]*\n\t\tinternal/tool/write_file\\.cpp:[0-9]+\n"
                        "\t[^\n]*\n\t\ttests/tool/write_file_test\\.cpp:[0-9]+\n$"))
        << printed;
}

// A rewrite that fails half way (here at a file-size limit) leaves the old text whole: the
// new one went to a temporary file, which is gone again.
TEST_F(WriteFile, FailedRewriteKeepsTheOldText) {
    put("model", "old");
    const std::string target = path("model");
    const auto rewriteBeyondTheLimit = [&target] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const tool::Expected<void> written =
            tool::WriteFile(target, std::string(3 << 20, 'n'), seams());
        if (!written) {
            tool::PrintPanic(written.error());
        }
        std::exit(written ? 0 : 2);
    };
    EXPECT_EXIT(
        rewriteBeyondTheLimit(), testing::ExitedWithCode(2),
        "^panic: " + quoted("write " + target + ": file too large") + "\n\n\t[^\n]*WriteFile");
    EXPECT_EQ(contents("model"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"model"}));
}

// Replacing is a rename of a complete file onto the path: the directory entry is replaced,
// so a symbolic link there becomes the file (its target keeps the old text) and a hard link
// no longer shares it; a file that already holds the text is left alone, link and all.
TEST_F(WriteFile, ReplacesTheDirectoryEntry) {
    put("target", "old");
    fs::create_symlink(path("target"), path("symbolic"));
    fs::create_hard_link(path("target"), path("hard"));
    put("same", "new");
    fs::create_symlink(path("same"), path("toSame"));
    const struct {
        const char* rel;
        bool linkAfter;
    } cases[] = {
        {"symbolic", false},
        {"hard", false},
        {"toSame", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(tool::WriteFile(path(c.rel), "new", seams())), "") << c.rel;
        EXPECT_EQ(contents(c.rel), "new") << c.rel;
        EXPECT_EQ(fs::is_symlink(path(c.rel)), c.linkAfter) << c.rel;
    }
    EXPECT_EQ(contents("target"), "old");
    EXPECT_EQ(fs::hard_link_count(path("target")), 1u);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"hard", "same", "symbolic", "target", "toSame"}));
}

// A new file is linked into place, which never replaces: what stands at the path by then
// (here: already before the call) stays as it is, and a link that leads nowhere is not
// followed. No temporary file is left, whatever the outcome.
TEST_F(WriteFile, WriteNewFileNeverReplaces) {
    put("present", "the user's");
    fs::create_symlink(path("nowhere"), path("dangling"));
    const struct {
        const char* rel;
        std::string error;
        std::string after;
    } cases[] = {
        {"fresh", "", "new"},
        {"present", "", "the user's"},
        {"dangling", "link " + path("dangling") + ": file exists", "(unreadable)"},
        {"nodir/f", "open " + path("nodir/f") + ": no such file or directory", "(unreadable)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(tool::WriteNewFile(path(c.rel), "new", seams())), c.error) << c.rel;
        EXPECT_EQ(contents(c.rel), c.after) << c.rel;
    }
    EXPECT_EQ(bits("fresh"), 0644u);
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "fresh", "present"}));
}

// Seams whose temporary names are the given ones, attempt by attempt, the last one again
// for every attempt after them.
tool::WriteSeams namedTemporaries(std::vector<std::string> names) {
    tool::WriteSeams named = seams();
    named.temporaryName = [names = std::move(names)](unsigned attempt) {
        return names[std::min<std::size_t>(attempt, names.size() - 1)];
    };
    return named;
}

// The temporary file is made only where nothing stands: a link planted at the name drawn
// (by someone who guessed it) is neither followed nor written through, and the next name is
// tried. When every name is taken the write fails, and still nothing is written through.
TEST_F(WriteFile, TemporaryFileIsNeverOpenedThroughWhatStandsAtItsName) {
    put("victim", "the victim's text");
    fs::create_hard_link(path("victim"), path(".hard"));
    fs::create_symlink(path("victim"), path(".symbolic"));
    put("model", "old");
    const struct {
        const char* name;
        std::vector<std::string> temporaries;
        std::string error;  // empty: written
    } cases[] = {
        {"hard link", {".hard", ".fresh"}, ""},
        {"symbolic link", {".symbolic", ".fresh"}, ""},
        {"every name taken", {".hard"}, ": file exists"},
    };
    for (const auto& c : cases) {
        const tool::WriteSeams planted = namedTemporaries(c.temporaries);
        for (const std::string rel : {"model", "starter"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + rel);
            const tool::Expected<void> written =
                rel == "model" ? tool::WriteFile(path(rel), "new", planted)
                               : tool::WriteNewFile(path(rel), "new", planted);
            EXPECT_EQ(errorText(written), c.error.empty() ? "" : "open " + path(rel) + c.error);
            EXPECT_EQ(contents(rel), c.error.empty()  ? "new"
                                     : rel == "model" ? "old"
                                                      : "(unreadable)");
            EXPECT_EQ(contents("victim"), "the victim's text");
            fs::remove(path("starter"));
            put("model", "old");
        }
    }
    EXPECT_EQ(fs::hard_link_count(path("victim")), 2u);
    EXPECT_TRUE(fs::is_symlink(path(".symbolic")));
    EXPECT_EQ(entries(), (std::vector<std::string>{".hard", ".symbolic", "model", "victim"}));
}

// Seams whose link fails with the error number, after calling before (when given) as a file
// system that has no hard links would.
tool::WriteSeams refusingLinks(int error, std::function<void()> before = {}) {
    tool::WriteSeams refusing = seams();
    refusing.link = [error, before = std::move(before)](const char*, const char*) {
        if (before) {
            before();
        }
        errno = error;
        return -1;
    };
    return refusing;
}

// Where a link is refused as unsupported, the new file is created at its path exclusively
// and written whole: nothing that stands there is replaced or followed. Any other refusal
// is the link's error. No temporary file is left either way.
TEST_F(WriteFile, WriteNewFileWithoutHardLinksCreatesThePathExclusively) {
    const std::string appeared = path("appeared");
    const struct {
        const char* name;
        int error;
        const char* rel;
        std::function<void()> before;  // what happens at the link
        std::string written;           // the error's text, or "" on success
        std::string after;
    } cases[] = {
        {"EPERM (vfat, exFAT)", EPERM, "eperm", {}, "", "new"},
        {"EOPNOTSUPP", EOPNOTSUPP, "eopnotsupp", {}, "", "new"},
        {"ENOSYS", ENOSYS, "enosys", {}, "", "new"},
        {"a file appeared meanwhile", EPERM, "appeared",
         [appeared] { support::writeFile(appeared, "the user's"); }, "", "the user's"},
        {"a link that leads nowhere appeared", EPERM, "dangling",
         [this] { fs::create_symlink(path("nowhere"), path("dangling")); },
         "open " + path("dangling") + ": file exists", "(unreadable)"},
        {"refused for another reason",
         EACCES,
         "eacces",
         {},
         "link " + path("eacces") + ": permission denied",
         "(unreadable)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            errorText(tool::WriteNewFile(path(c.rel), "new", refusingLinks(c.error, c.before))),
            c.written)
            << c.name;
        EXPECT_EQ(contents(c.rel), c.after) << c.name;
    }
    EXPECT_EQ(bits("eperm"), 0644u);
    EXPECT_TRUE(fs::is_symlink(path("dangling")));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"appeared", "dangling", "enosys", "eopnotsupp", "eperm"}));
}

// The exclusive create that stands in for the link, failing half way (at a file-size limit
// set as the link is refused, after the temporary file was written whole): the write's error,
// and nothing is left at the path.
TEST_F(WriteFile, FailedWriteWithoutHardLinksLeavesNothing) {
    const std::string target = path("starter");
    const auto writeBeyondTheLimit = [&target] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
        const tool::WriteSeams refusing = refusingLinks(EPERM, [] {
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        const tool::Expected<void> written =
            tool::WriteNewFile(target, std::string(3 << 20, 'n'), refusing);
        if (!written) {
            tool::PrintPanic(written.error());
        }
        std::exit(written ? 0 : 2);
    };
    EXPECT_EXIT(writeBeyondTheLimit(), testing::ExitedWithCode(2),
                "^panic: " + quoted("write " + target + ": file too large") + "\n");
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

// What is made gets 0777 (directories) or 0666 (files) less the file-creation mask.
TEST_F(WriteFile, NewDirectoriesAndFilesFollowTheMask) {
    const struct {
        mode_t mask;
        mode_t dir;
        mode_t file;
    } cases[] = {
        {022, 0755, 0644},
        {002, 0775, 0664},
        {000, 0777, 0666},
        {077, 0700, 0600},
    };
    for (const auto& c : cases) {
        const std::string rel = "m" + std::to_string(c.mask);
        ::umask(c.mask);
        EXPECT_EQ(errorText(tool::CreateDir(path(rel + "/a/b"))), "");
        EXPECT_EQ(errorText(tool::WriteFile(path(rel + "/a/model"), "x", seams())), "");
        EXPECT_EQ(errorText(tool::WriteNewFile(path(rel + "/a/b/starter"), "x", seams())), "");
        EXPECT_EQ(bits(rel + "/a"), c.dir) << rel;
        EXPECT_EQ(bits(rel + "/a/b"), c.dir) << rel;
        EXPECT_EQ(bits(rel + "/a/model"), c.file) << rel;
        EXPECT_EQ(bits(rel + "/a/b/starter"), c.file) << rel;
    }
}

// The comparison that spares an identical file looks at every byte, not only the size.
TEST_F(WriteFile, IdenticalFileIsLeftAloneAndAnyOtherRewritten) {
    const std::string big(3 << 20, 'z');
    std::string lastByteDiffers = big;
    lastByteDiffers.back() = 'y';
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
        const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path("f").c_str(), longAgo, 0), 0);
        const ino_t inode = inodeOf(path("f"));
        EXPECT_EQ(errorText(tool::WriteFile(path("f"), c.data, seams())), "") << c.name;
        EXPECT_TRUE(contents("f") == c.data) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(path("f").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec == longAgo[1].tv_sec, c.untouched) << c.name;
        if (c.untouched) {
            EXPECT_EQ(st.st_ino, inode) << c.name;
        }
    }
}

// The caller's test spares a file whose bytes differ; it sees the file's text and the new
// one, in that order, and is asked only when the bytes differ and the file can be read whole.
TEST_F(WriteFile, FileTheCallersTestFindsEquivalentIsLeftAlone) {
    const std::string tooLarge(tool::kReadLimit + 1, 'z');
    const struct {
        const char* name;
        std::string before;
        std::string data;
        bool verdict;
        bool asked;
        bool untouched;
    } cases[] = {
        {"equivalent", "old text", "new text", true, true, true},
        {"not equivalent", "old text", "new text", false, true, false},
        {"the same size, not equivalent", "old", "new", false, true, false},
        {"identical: no need to ask", "same", "same", false, false, true},
        {"too large to read", tooLarge, "new", true, false, false},
    };
    for (const auto& c : cases) {
        put("f", c.before);
        const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path("f").c_str(), longAgo, 0), 0);
        const ino_t inode = inodeOf(path("f"));
        std::vector<std::pair<std::string, std::string>> asked;
        const tool::Equivalence test = [&](std::string_view held, std::string_view data) {
            asked.emplace_back(held, data);
            return c.verdict;
        };
        EXPECT_EQ(errorText(tool::WriteFile(path("f"), c.data, seams(), test)), "") << c.name;
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.name;
        if (!asked.empty()) {
            EXPECT_TRUE(asked[0].first == c.before && asked[0].second == c.data) << c.name;
        }
        EXPECT_TRUE(contents("f") == (c.untouched ? c.before : c.data)) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(path("f").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec == longAgo[1].tv_sec, c.untouched) << c.name;
        EXPECT_EQ(st.st_ino == inode, c.untouched) << c.name;
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"f"}) << "no temporary file stays";
}

// The caller's relayout gives the text to write in place of data once the file is read and
// not found equivalent; a file that already holds that text is left alone.
TEST_F(WriteFile, RelayoutGivesTheTextToWriteAfterTheFileItReplaces) {
    const struct {
        const char* name;
        std::string before;
        std::string data;
        std::string after;
        std::optional<std::string> relaid;
        bool equivalent;
        bool untouched;
    } cases[] = {
        {"relaid", "old", "new", "NEW", "NEW", false, false},
        {"no other text: data", "old", "new", "new", std::nullopt, false, false},
        {"the file holds the relaid text already", "NEW", "new", "NEW", "NEW", false, true},
        {"equivalent: not asked", "old", "new", "old", "NEW", true, true},
        {"identical: not asked", "new", "new", "new", "NEW", false, true},
    };
    for (const auto& c : cases) {
        put("f", c.before);
        const ino_t inode = inodeOf(path("f"));
        std::vector<std::pair<std::string, std::string>> asked;
        const tool::Relayout relayout = [&](std::string_view held, std::string_view data) {
            asked.emplace_back(held, data);
            return c.relaid;
        };
        const tool::Equivalence test = [&](std::string_view, std::string_view) {
            return c.equivalent;
        };
        EXPECT_EQ(errorText(tool::WriteFile(path("f"), c.data, seams(), test, relayout)), "")
            << c.name;
        EXPECT_EQ(contents("f"), c.after) << c.name;
        EXPECT_EQ(inodeOf(path("f")) == inode, c.untouched) << c.name;
        const bool askedAtAll = c.before != c.data && !c.equivalent;
        ASSERT_EQ(asked.size(), askedAtAll ? 1u : 0u) << c.name;
        if (askedAtAll) {
            EXPECT_TRUE(asked[0].first == c.before && asked[0].second == c.data) << c.name;
        }
    }
    // A new file has nothing to follow: data as it is.
    const tool::Relayout never = [](std::string_view, std::string_view) {
        ADD_FAILURE() << "asked about a file that is not there";
        return std::optional<std::string>("NEW");
    };
    EXPECT_EQ(errorText(tool::WriteFile(path("g"), "new", seams(), {}, never)), "");
    EXPECT_EQ(contents("g"), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"f", "g"})) << "no temporary file stays";
}

}  // namespace
