#pragma once
// snake_case names to CamelCase: the first step from a table or column name to every Go
// name of its model.
#include <string>
#include <string_view>

namespace model {

// Split at "_", first code point of each segment upper-cased; empty segments are dropped
// and bad bytes become U+FFFD.
std::string stringToCamel(std::string_view str);

}  // namespace model
