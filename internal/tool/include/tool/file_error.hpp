#pragma once
// The one form every failed file-system call of the file utilities is reported in:
// "<call> <path>: <message>", the message the system's for an error number (first letter in
// lower case), or the utilities' own for a refused kind of file.
#include <string>
#include <string_view>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"

namespace tool {

// The operating system's message for errno, first letter in lower case.
std::string ErrnoMessage(int error);

// "<call> <path>: <message>".
std::string DescribedText(std::string_view call, std::string_view path, std::string_view message);

// "<call> <path>: <the system's message for error>".
std::string ErrnoText(std::string_view call, std::string_view path, int error);

// Writes every byte of data to fd; the error ("write <path>: ...", or "short write") names
// path, the file the user knows.
Expected<void> WriteWhole(int fd, const std::string& path, std::string_view data,
                          SourceLocation raisedAt, SourceLocation caller);

}  // namespace tool
