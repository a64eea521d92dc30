#pragma once
// The fixture of the file utilities' tests: a fresh directory per test, removed afterwards,
// with the working directory, PWD and the file-creation mask (set to 022) put back as they
// were; and the small readings of results those tests share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.hpp"
#include "tool/expected.hpp"

namespace support {

class FileFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& rel) const { return scratch_.at(rel); }
    void put(const std::string& rel, const std::string& content) const;
    // A file that cannot be read shows as such, never as an empty one.
    std::string contents(const std::string& rel) const;
    // Every entry of the directory, temporary files included.
    std::vector<std::string> entries() const;
    mode_t bits(const std::string& rel) const;

  private:
    const ScratchDir scratch_{"cp-files"};
    std::filesystem::path oldCwd_;
    std::optional<std::string> oldPwd_;
    mode_t oldMask_ = 022;
};

ino_t inodeOf(const std::string& path);

// The value, or "error: " and the error's text.
std::string valueOf(const tool::Expected<std::string>& result);

// The error's text, or "" on success.
template <class T>
std::string errorText(const tool::Expected<T>& result) {
    return result ? std::string() : result.error().text;
}

}  // namespace support
