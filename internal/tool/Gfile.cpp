/*
 * Answers every query with a fixed value, whatever the argument: paths come back as "." or empty
 * and existence as false, while WriteFile and ReadFile never return, ending the process through
 * fatal.
 */
#include "internal/tool/Gfile.hpp"

#include "internal/tool/Report.hpp"

namespace tool {
void SetProgramName(std::string_view) {}
std::string CleanPath(std::string_view) { return "."; }
std::string ExecutableDir(std::string_view) { return {}; }
std::string GetCurrentPath() { return {}; }
std::string GetRootPath() { return {}; }
bool Exist(const std::string&) { return false; }
bool FileExists(const std::string&) { return false; }
void CreateDir(const std::string&) {}
bool WriteFile(const std::string&, std::string_view, std::source_location) { fatal("WriteFile: not built yet"); }
std::string ReadFile(const std::string&, std::source_location) { fatal("ReadFile: not built yet"); }
}  // namespace tool
