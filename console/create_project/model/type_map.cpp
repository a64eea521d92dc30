#include "model/type_map.hpp"

namespace model {

const std::map<std::string, std::string, std::less<>> typeForMysqlToGo = {
    {"int", "int"},
    {"integer", "int"},
    {"tinyint", "int"},
    {"smallint", "int"},
    {"mediumint", "int"},
    {"bigint", "int"},
    {"int unsigned", "int"},
    {"integer unsigned", "int"},
    {"tinyint unsigned", "int"},
    {"smallint unsigned", "int"},
    {"mediumint unsigned", "int"},
    {"bigint unsigned", "int"},
    {"bit", "int"},
    {"bool", "bool"},
    {"enum", "string"},
    {"set", "string"},
    {"varchar", "string"},
    {"char", "string"},
    {"tinytext", "string"},
    {"mediumtext", "string"},
    {"text", "string"},
    {"longtext", "string"},
    {"blob", "string"},
    {"smallblob", "string"},
    {"mediumblob", "string"},
    {"longblob", "string"},
    {"date", "time.Time"},
    {"datetime", "time.Time"},
    {"timestamp", "time.Time"},
    {"float", "float64"},
    {"double", "float64"},
    {"decimal", "float64"},
    {"binary", "string"},
    {"varbinary", "string"},
};

std::string_view goTypeFor(std::string_view dataType) {
    const auto found = typeForMysqlToGo.find(dataType);
    return found == typeForMysqlToGo.end() ? std::string_view{} : std::string_view{found->second};
}

// database/sql scans any column value into a string, so a type outside the map gets one:
// an empty type would make the field an embedded type of that name.
std::string_view fieldTypeFor(std::string_view dataType) {
    const std::string_view mapped = goTypeFor(dataType);
    return mapped.empty() ? "string" : mapped;
}

}  // namespace model
