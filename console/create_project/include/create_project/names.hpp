#pragma once
// The vocabulary of the model writer: CamelCase names and Go types for MySQL types.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace create_project {

// snake_case to CamelCase: split at "_", first code point of each segment upper-cased.
std::string stringToCamel(std::string_view str);

// The 34 MySQL data type names and their Go types, filled before main runs.
extern const std::map<std::string, std::string, std::less<>> typeForMysqlToGo;

// The Go type for a MySQL data type name, by exact bytes; "" when it is not a key.
std::string_view goTypeFor(std::string_view dataType);

}  // namespace create_project
