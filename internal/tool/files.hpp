#pragma once
// File and path utilities: the executable directory, the checkout's root directory, the
// existence test, directory creation and whole-file writing and reading. Each hands back
// what went wrong; none prints or ends the process.
#include <string>
#include <string_view>

#include "internal/tool/expected.hpp"

namespace tool {

// Lexical path cleaning: no "." or ".." elements, no doubled or trailing "/", "" -> ".".
std::string CleanPath(std::string_view path);

// The absolute, cleaned directory named by argument zero. The error (the line "getwd: ...",
// line feed included) when the working directory was needed and could not be determined.
Expected<std::string> ExecutableDir(std::string_view argumentZero);

// The executable directory up to and including the last "morvane_pluxo"; without one, the
// executable directory less a trailing "/console/create_project" (a checkout cloned under
// another name). Anywhere else an error naming the directory.
Expected<std::string> CheckoutRoot(const std::string& executableDir,
                                   SourceLocation caller = SourceLocation::current());

// True when anything stands at the path, following symbolic links.
bool Exists(const std::string& path);

// Makes dir and its missing parents (0777 less the mask). The error text names the first
// directory that could not be made and has no line feed: the next output continues the line.
Expected<void> CreateDir(const std::string& dir, SourceLocation caller = SourceLocation::current());

// Replaces or creates the file with exactly data.
Expected<void> WriteFile(const std::string& filename, std::string_view data,
                         SourceLocation caller = SourceLocation::current());

// The whole file; a missing file is created empty.
Expected<std::string> ReadFile(const std::string& fileName,
                               SourceLocation caller = SourceLocation::current());

}  // namespace tool
