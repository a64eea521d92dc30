#pragma once
// How GoogleTest shows the values the tests compare, found by argument-dependent lookup:
// every field named and quoted, control bytes escaped, so that a failure shows which byte
// of which field differs. The file utilities' error here; the types of the layers above in
// support/command_printers.hpp.
#include <ostream>
#include <string_view>

#include "tool/expected.hpp"

namespace support {

// A text in double quotes; quotes, backslashes and control bytes escaped, other bytes
// (UTF-8 included) as they are.
void quoted(std::string_view text, std::ostream* out);

}  // namespace support

namespace tool {
void PrintTo(const Error& error, std::ostream* out);
}  // namespace tool
