#include "console/create_project/dsn.hpp"

std::string formDsn(const Config&) {
    return {};
}
std::optional<DataSource> parseDsn(std::string_view) {
    return std::nullopt;
}
