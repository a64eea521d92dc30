#pragma once
// Reading a whole file, never waiting for another process: a FIFO or a socket at the path
// is an error ("open <path>: is a named pipe", "... is a socket"); devices are read without
// blocking.
#include <cstddef>
#include <string>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"

namespace tool {

// The most ReadFile reads: far above any real settings file, small enough to hold.
inline constexpr std::size_t kReadLimit = std::size_t{16} << 20;

// The whole file, read without creating or changing anything. More than kReadLimit bytes,
// also from a file without end, is the error "read <path>: file too large".
Expected<std::string> ReadFile(const std::string& fileName,
                               SourceLocation caller = SourceLocation::current());

// Reads at most limit bytes from fd (the file at path) to its end; more is the error "read
// <path>: file too large". Memory grows with what was read (sizeHint at first), never beyond
// limit. For the utilities that read a file they have opened themselves.
Expected<std::string> ReadAtMost(int fd, const std::string& path, std::size_t sizeHint,
                                 std::size_t limit, SourceLocation raisedAt, SourceLocation caller);

}  // namespace tool
