#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_fixture.hpp"
#include "tool/dir_entries.hpp"

namespace {

namespace fs = std::filesystem;
using support::errorText;

// Listing a directory's entries one at a time.
class DirEntries : public support::FileFixture {};

// Every entry is handed once, "." and ".." never; links are names like any other, not
// followed. A directory that cannot be opened is the error "open <dir>: ...".
TEST_F(DirEntries, HandsEachNameOnceAndNamesTheFailingDirectory) {
    fs::create_directories(path("dir/sub/deeper"));
    put("dir/file", "x");
    put("dir/.hidden", "x");
    fs::create_symlink(path("nowhere"), path("dir/dangling"));
    put("file", "x");
    const struct {
        const char* rel;
        std::vector<std::string> names;
        std::string error;
    } cases[] = {
        {"dir", {".hidden", "dangling", "file", "sub"}, ""},
        {"dir/sub/deeper", {}, ""},
        {"missing", {}, "open " + path("missing") + ": no such file or directory"},
        {"file", {}, "open " + path("file") + ": not a directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        const tool::Expected<void> listed = tool::ForEachEntryName(
            path(c.rel), [&names](std::string_view name) { names.emplace_back(name); });
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.rel;
        EXPECT_EQ(errorText(listed), c.error) << c.rel;
    }
}

}  // namespace
