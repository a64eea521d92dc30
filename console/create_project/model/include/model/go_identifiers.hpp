#pragma once
// The Go identifiers of a model: its type name and, through the field names, its fields.
#include <string>
#include <string_view>

namespace model {

// A CamelCase name made into an exported Go identifier: every character an identifier
// cannot hold becomes "_", and a leading "X" is added when the name would not be exported
// (empty, or starting with a digit, "_" or a letter without case).
std::string exportedIdentifier(std::string camel);

// The type a table's model declares.
std::string modelTypeName(std::string_view tableName);

}  // namespace model
