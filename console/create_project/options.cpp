#include "console/create_project/options.hpp"

ParseResult parseOptions(const std::vector<std::string>&) {
    return {};
}
std::string usageText(std::string_view) {
    return {};
}
