/*
 * Saves the process-wide state a test may change, restores it afterwards, and gives tests short
 * ways to write and inspect files under the scratch directory. The scratch directory is a member,
 * so it is removed only after TearDown has moved the process out of it.
 */
#include "support/file_fixture.hpp"

#include <cstdlib>

#include "support/file_helpers.hpp"

namespace support {

namespace fs = std::filesystem;

void FileFixture::SetUp() {
    oldCwd_ = fs::current_path();
    if (const char* pwd = std::getenv("PWD")) {
        // Copied, since a later setenv may invalidate the pointer; left empty when PWD is unset,
        // so that TearDown unsets it again.
        oldPwd_ = pwd;
    }
    oldMask_ = ::umask(022);
}

void FileFixture::TearDown() {
    fs::current_path(oldCwd_);
    if (oldPwd_) {
        ::setenv("PWD", oldPwd_->c_str(), 1);
    } else {
        ::unsetenv("PWD");
    }
    ::umask(oldMask_);
}

void FileFixture::put(const std::string& rel, const std::string& content) const {
    writeFile(path(rel), content);
}

std::string FileFixture::contents(const std::string& rel) const {
    return readFile(path(rel)).value_or("(unreadable)");
}

std::vector<std::string> FileFixture::entries() const {
    return listTree(path("."));
}

mode_t FileFixture::bits(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::stat(path(rel).c_str(), &st), 0) << rel;
    // Drops the file type: 0100644 gives 0644. After a failed stat the zeroed struct gives 0.
    return st.st_mode & 07777;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

std::string valueOf(const tool::Expected<std::string>& result) {
    return result ? *result : "error: " + result.error().text;
}

}  // namespace support
