#include "create_project/own_grants.hpp"

namespace create_project {
namespace {

std::string_view field(const sqldb::Row& row, std::size_t column) {
    if (column < row.size() && row[column]) {
        return *row[column];
    }
    return {};
}

}  // namespace

std::optional<std::string> exactDatabaseName(std::string_view granted) {
    std::string name;
    for (std::size_t i = 0; i < granted.size(); ++i) {
        const char c = granted[i];
        if (c == '_' || c == '%') {
            return std::nullopt;
        }
        if (c == '\\') {
            if (i + 1 == granted.size() || (granted[i + 1] != '_' && granted[i + 1] != '%')) {
                return std::nullopt;
            }
            name += granted[++i];
            continue;
        }
        name += c;
    }
    return name;
}

OwnGrants ownGrantsOf(const std::vector<sqldb::Row>& rows) {
    OwnGrants grants;
    std::vector<std::string> databases;  // exact database rows, until the database is known
    for (const sqldb::Row& row : rows) {
        const std::string_view kind = field(row, 0);
        if (kind == "server") {
            grants.mariadb = field(row, 1) == "1";
            grants.clientCharset = field(row, 2);
            grants.database = field(row, 3);
        } else if (kind == "global") {
            grants.globalSelect = true;
        } else if (kind == "database") {
            if (std::optional<std::string> exact = exactDatabaseName(field(row, 1))) {
                databases.push_back(std::move(*exact));
            }
        } else if (kind == "table") {
            grants.tableSelect.emplace(field(row, 1), field(row, 2));
        }
    }
    for (const std::string& database : databases) {
        grants.databaseSelect |= !grants.database.empty() && database == grants.database;
    }
    return grants;
}

bool globalSelectCovers(const OwnGrants& grants, const std::optional<std::string>& partialRevokes) {
    if (!grants.globalSelect) {
        return false;
    }
    return grants.mariadb || !partialRevokes || *partialRevokes == "0" || *partialRevokes == "OFF";
}

bool grantsCover(const OwnGrants& grants, std::string_view database, std::string_view table) {
    return grants.everyTable ||
           grants.tableSelect.contains({std::string(database), std::string(table)});
}

}  // namespace create_project
