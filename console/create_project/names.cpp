#include "console/create_project/names.hpp"

const std::map<std::string, std::string, std::less<>> typeForMysqlToGo;
std::string stringToCamel(std::string_view) {
    return {};
}
std::string_view goTypeFor(std::string_view) {
    return {};
}
