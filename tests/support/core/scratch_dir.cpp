/*
 * Creates a uniquely named directory and deletes its tree on destruction. The destructor uses the
 * error-code overloads, so that a file system error is not thrown out of it.
 */
#include "support/scratch_dir.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real path only after
    // success.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            // This must come before the increment, which opens the directory to descend: one with
            // mode 000 becomes 0700 and its contents can then be reached and removed.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string ScratchDir::at(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

}  // namespace support
