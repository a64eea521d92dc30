#pragma once
// Paths: lexical cleaning, the executable's directory and whether anything stands at a
// path. Nothing here knows the checkout's layout (console/create_project).
#include <string>
#include <string_view>

#include "tool/expected.hpp"

namespace tool {

// Lexical path cleaning: no "." or ".." elements, no doubled or trailing "/", "" -> ".".
std::string CleanPath(std::string_view path);

// The absolute, cleaned directory named by argument zero. The error (the line "getwd: ...",
// line feed included) when the working directory was needed and could not be determined.
Expected<std::string> ExecutableDir(std::string_view argumentZero);

// True when anything stands at the path, following symbolic links.
bool Exists(const std::string& path);

// True when the path, or where it is missing the nearest directory above it that exists,
// lies on a file system mounted read-only: what no change of bits or owner can mend.
bool OnReadOnlyFileSystem(const std::string& path);

}  // namespace tool
