#pragma once
// What Go takes for an exported identifier, and a name made into one.
#include <string>

namespace golang {

// A CamelCase name made into an exported Go identifier: every character an identifier
// cannot hold becomes "_", and a leading "X" is added when the name would not be exported
// (empty, or starting with a digit, "_" or a letter without case).
std::string exportedIdentifier(std::string camel);

}  // namespace golang
