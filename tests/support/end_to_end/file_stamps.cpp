/*
 * Tells whether a run rewrote a file: backdate sets a directory's files to a time long past and
 * returns their stamps, and after the run untouched compares a fresh stamp with the earlier one.
 */
#include "support/file_stamps.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace support {

namespace {

// A time long past, so that any rewrite shows in the modification time.
constexpr timespec kLongAgo{978307200, 0};  // 2001-01-01

}  // namespace

Stamp stampOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim};
}

std::map<std::string, Stamp> backdate(const std::string& dir) {
    std::map<std::string, Stamp> stamps;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string path = entry.path().string();
        const timespec times[2] = {kLongAgo, kLongAgo};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
        // Read back after the change, so the stamp holds the time as the file system stored it.
        stamps[entry.path().filename().string()] = stampOf(path);
    }
    return stamps;
}

bool untouched(const std::string& path, const Stamp& before) {
    const Stamp now = stampOf(path);
    // A file replaced by a rename shows in the inode, one rewritten in place in the time.
    return now.inode == before.inode && now.modified.tv_sec == before.modified.tv_sec &&
           now.modified.tv_nsec == before.modified.tv_nsec;
}

}  // namespace support
