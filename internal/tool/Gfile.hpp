#pragma once
// File and path utilities: the executable directory, the checkout's root directory,
// existence tests, directory creation and whole-file writing and reading. None of them
// hands an error back: a failure is printed (CreateDir, the working directory) or ends
// the process through tool::fatal.
#include <cstddef>
#include <string>
#include <string_view>

#include "internal/tool/Report.hpp"

namespace tool {

// Argument zero of the process, as run() received it; GetCurrentPath starts from it.
void SetProgramName(std::string_view argumentZero);

// Lexical path cleaning: no "." or ".." elements, no doubled or trailing "/", "" -> ".".
std::string CleanPath(std::string_view path);

// The executable directory for a given argument zero (see GetCurrentPath).
std::string ExecutableDir(std::string_view argumentZero);

// The absolute, cleaned directory named by argument zero; "" when the working directory
// was needed and could not be determined (that failure is printed).
std::string GetCurrentPath();

// The executable directory up to and including the last "morvane_pluxo"; without one, the
// executable directory less a trailing "/console/create_project" (a checkout cloned under
// another name). Anywhere else the run ends through tool::fatal, naming the directory.
std::string GetRootPath(SourceLocation caller = SourceLocation::current());

// True when anything stands at the path, following symbolic links.
bool Exist(const std::string& filename);
// Same answer as Exist for every path.
bool FileExists(const std::string& path);

// Makes dir and its missing parents (0777 less the mask); prints the error text on failure.
// Works its way along the path without recursion, whatever the number of elements.
void CreateDir(const std::string& dir);

// WriteFile and ReadFile never wait for another process: a FIFO or a socket at the path is
// fatal ("open <path>: is a named pipe", "... is a socket"); devices are used without
// blocking. Symbolic links are followed.

// Replaces or creates the file with exactly data; any failure is fatal, and a failure after
// the truncating open says that the file may now be partial. A regular file that already
// holds exactly data is left untouched (not opened for writing). Always true.
bool WriteFile(const std::string& filename, std::string_view data,
               SourceLocation caller = SourceLocation::current());

// The most ReadFile reads: far above any real settings file, small enough to hold.
inline constexpr std::size_t kReadLimit = std::size_t{16} << 20;

// The whole file; a missing file is created empty. Any failure is fatal, and so is more
// than kReadLimit bytes ("read <path>: file too large"), also from a file without end.
std::string ReadFile(const std::string& fileName,
                     SourceLocation caller = SourceLocation::current());

}  // namespace tool
