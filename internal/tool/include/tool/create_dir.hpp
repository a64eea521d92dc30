#pragma once
// Making a directory and its missing parents.
#include <string>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"

namespace tool {

// Makes dir and its missing parents (0777 less the mask). The error text names the first
// directory that could not be made and ends in a line feed, a line of its own.
Expected<void> CreateDir(const std::string& dir, SourceLocation caller = SourceLocation::current());

}  // namespace tool
