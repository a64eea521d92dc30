/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged, and lists a tree as sorted
 * relative paths. Reading reports failure through an empty optional, writing through an exception,
 * while listing ignores file system errors.
 */
#include "support/file_helpers.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const std::string& path) {
    std::error_code ignored;
    // Linux lets a directory be opened for reading, so it is turned away before the stream is
    // tried.
    if (fs::is_directory(path, ignored)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream all;
    // An empty file sets the failure bit on all, not on in, and so still yields an empty string.
    all << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return all.str();
}

void writeFile(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
    out.close();
    if (!out) {
        throw std::runtime_error("e2e harness: cannot write " + path);
    }
}

std::vector<std::string> listTree(const std::string& dir) {
    std::vector<std::string> paths;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(dir, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        std::string rel = it->path().lexically_relative(dir).string();
        // is_directory follows links, so a link to a directory needs the second test to stay
        // without a slash.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            rel += '/';
        }
        paths.push_back(rel);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace support
