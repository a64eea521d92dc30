#pragma once
// The Go types of MySQL data types.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace model {

// The 34 MySQL data type names and their Go types, filled before main runs.
extern const std::map<std::string, std::string, std::less<>> typeForMysqlToGo;

// The Go type for a MySQL data type name, by exact bytes; "" when it is not a key.
std::string_view goTypeFor(std::string_view dataType);

// The type of a model's field: the mapped one, or string for a type outside the map.
std::string_view fieldTypeFor(std::string_view dataType);

}  // namespace model
