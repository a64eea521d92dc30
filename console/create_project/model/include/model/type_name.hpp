#pragma once
// The Go type a table's model declares: the table's name in CamelCase, made an exported
// identifier.
#include <string>
#include <string_view>

namespace model {

std::string modelTypeName(std::string_view tableName);

}  // namespace model
