#pragma once
// Whole files and trees read and written the plain way, to set up and inspect what a test
// touches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Replaces the file with exactly data (parents must exist); throws on failure.
void writeFile(const std::string& path, std::string_view data);
// Every path below dir, relative to it, sorted; directories end in "/", symbolic links
// are listed but not followed. Empty when dir is missing.
std::vector<std::string> listTree(const std::string& dir);

}  // namespace support
