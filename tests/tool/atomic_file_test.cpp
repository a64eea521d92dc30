#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/file_fixture.hpp"
#include "tool/atomic_file.hpp"
#include "tool/expected.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/write_seams.hpp"

namespace {

namespace fs = std::filesystem;
using support::errorText;

// The atomic write on its own: a temporary file beside the target, put in place only by
// commit().
class AtomicFile : public support::FileFixture {
  protected:
    // Seams with one predictable temporary name, recording the file in flight in inFlight_.
    tool::WriteSeams seams() {
        tool::WriteSeams named = tool::SystemWriteSeams(".atomic-test-", &inFlight_);
        named.temporaryName = [](unsigned) { return std::string(".temporary"); };
        return named;
    }
    tool::InFlightFile inFlight_;
};

// Until commit() the target keeps its old text and the new one is only in the temporary
// file; commit() moves it onto the target whole, and nothing else is left.
TEST_F(AtomicFile, CommitPutsTheWholeTextInPlace) {
    put("model", "old");
    tool::Expected<tool::AtomicFile> file = tool::AtomicFile::create(path("model"), seams());
    ASSERT_TRUE(file) << file.error().text;
    EXPECT_EQ(file->temporaryPath(), path(".temporary"));
    EXPECT_EQ(errorText(file->write("new ")), "");
    EXPECT_EQ(errorText(file->write("text")), "");
    EXPECT_EQ(contents("model"), "old");
    EXPECT_EQ(errorText(file->commit()), "");
    EXPECT_EQ(contents("model"), "new text");
    EXPECT_EQ(file->temporaryPath(), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"model"});
}

// Whatever was done short of a successful commit, the object's end removes the temporary
// file and never commits: the target is as it was.
TEST_F(AtomicFile, DestructorNeverCommits) {
    fs::create_directories(path("directory/inside"));
    const struct {
        const char* name;
        const char* target;
        std::optional<std::string> before;  // none: nothing stands at the target
        bool write;
        bool close;
        bool commit;  // tried, and failing: the target is a directory
    } cases[] = {
        {"made only", "new", std::nullopt, false, false, false},
        {"written", "new", std::nullopt, true, false, false},
        {"written over an old text", "model", "old", true, false, false},
        {"written and closed", "model", "old", true, true, false},
        {"a failed commit", "directory", std::nullopt, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            put(c.target, *c.before);
        }
        {
            tool::Expected<tool::AtomicFile> file =
                tool::AtomicFile::create(path(c.target), seams());
            ASSERT_TRUE(file) << file.error().text;
            if (c.write) {
                EXPECT_EQ(errorText(file->write("new")), "");
            }
            if (c.close) {
                EXPECT_EQ(errorText(file->close()), "");
            }
            if (c.commit) {
                EXPECT_EQ(errorText(file->commit()),
                          "rename " + path(c.target) + ": is a directory");
            }
            EXPECT_TRUE(fs::exists(path(".temporary")));
        }
        EXPECT_FALSE(fs::exists(path(".temporary")));
        if (c.before) {
            EXPECT_EQ(contents(c.target), *c.before);
        } else if (std::string(c.target) == "new") {
            EXPECT_FALSE(fs::exists(path(c.target)));
        }
    }
    EXPECT_TRUE(fs::is_directory(path("directory/inside")));
}

// While the temporary file exists it is the file in flight, which a signal's handler
// removes; once committed nothing is in flight, so a file that takes its old name later is
// left alone.
TEST_F(AtomicFile, TemporaryFileIsInFlightUntilCommitted) {
    {
        tool::Expected<tool::AtomicFile> file = tool::AtomicFile::create(path("model"), seams());
        ASSERT_TRUE(file) << file.error().text;
        EXPECT_EQ(errorText(file->write("new")), "");
        inFlight_.removeNow();
        EXPECT_FALSE(fs::exists(path(".temporary")));
    }
    tool::Expected<tool::AtomicFile> file = tool::AtomicFile::create(path("model"), seams());
    ASSERT_TRUE(file) << file.error().text;
    EXPECT_EQ(errorText(file->write("new")), "");
    EXPECT_EQ(errorText(file->commit()), "");
    put(".temporary", "someone else's");
    inFlight_.removeNow();
    EXPECT_EQ(contents(".temporary"), "someone else's");
    EXPECT_EQ(contents("model"), "new");
}

// The temporary file takes the bits of the file it replaces, or those of a new file; a
// failure names the target, never the temporary file.
TEST_F(AtomicFile, TakesTheReplacedBitsAndNamesTheTarget) {
    put("private", "old");
    ASSERT_EQ(::chmod(path("private").c_str(), 0600), 0);
    struct stat replaced {};
    ASSERT_EQ(::stat(path("private").c_str(), &replaced), 0);
    {
        tool::Expected<tool::AtomicFile> file =
            tool::AtomicFile::create(path("private"), seams(), &replaced);
        ASSERT_TRUE(file) << file.error().text;
        EXPECT_EQ(bits(".temporary"), 0600u);
    }
    {
        tool::Expected<tool::AtomicFile> file = tool::AtomicFile::create(path("fresh"), seams());
        ASSERT_TRUE(file) << file.error().text;
        EXPECT_EQ(bits(".temporary"), 0644u);
    }
    EXPECT_EQ(errorText(tool::AtomicFile::create(path("nodir/model"), seams())),
              "open " + path("nodir/model") + ": no such file or directory");
    put(".temporary", "taken");  // every attempt draws this one name
    EXPECT_EQ(errorText(tool::AtomicFile::create(path("model"), seams())),
              "open " + path("model") + ": file exists");
    EXPECT_EQ(contents(".temporary"), "taken");
}

}  // namespace
