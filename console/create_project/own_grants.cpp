/*
 * Collects the account's read grants from result rows and answers whether they cover a database or
 * a table. ownGrantsOf passes each row to addOwnGrant, which files it by the kind in its first
 * field and ignores unknown kinds. The predicates then only read the collected grants; addOwnGrant
 * leaves everyTable alone, so it must be settled before grantsCover is asked.
 */
#include "create_project/own_grants.hpp"

#include <algorithm>

namespace create_project {

// A granted name is a pattern: "shop\_eu" yields shop_eu, while a bare "_" or "%" is a wildcard
// and yields nothing, so addOwnGrant drops that grant.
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

// The key of a table-level grant: NUL ends no name the information schema holds.
std::string tableKey(std::string_view database, std::string_view table) {
    std::string key(database);
    // Keeps "a" with "bc" apart from "ab" with "c".
    key += '\0';
    key += table;
    return key;
}

void addOwnGrant(OwnGrants& grants, const sqldb::Row& row) {
    const std::string_view kind = sqldb::fieldText(row, 0);
    if (kind == "server") {
        grants.mariadb = sqldb::fieldText(row, 1) == "1";
        grants.clientCharset = sqldb::fieldText(row, 2);
        grants.database = sqldb::fieldText(row, 3);
    } else if (kind == "global") {
        grants.globalSelect = true;
    } else if (kind == "database") {
        if (std::optional<std::string> exact = exactDatabaseName(sqldb::fieldText(row, 1))) {
            grants.exactDatabases.push_back(std::move(*exact));
        }
    } else if (kind == "table") {
        grants.tableSelect.insert(tableKey(sqldb::fieldText(row, 1), sqldb::fieldText(row, 2)));
    }
}

OwnGrants ownGrantsOf(const std::vector<sqldb::Row>& rows) {
    OwnGrants grants;
    for (const sqldb::Row& row : rows) {
        addOwnGrant(grants, row);
    }
    return grants;
}

bool databaseSelectCovers(const OwnGrants& grants) {
    return !grants.database.empty() &&
           std::find(grants.exactDatabases.begin(), grants.exactDatabases.end(), grants.database) !=
               grants.exactDatabases.end();
}

// On MySQL partial revokes can take single databases out of a global grant, so "ON" or "1" gives
// false; no value counts as off.
bool globalSelectCovers(const OwnGrants& grants, const std::optional<std::string>& partialRevokes) {
    if (!grants.globalSelect) {
        return false;
    }
    return grants.mariadb || !partialRevokes || *partialRevokes == "0" || *partialRevokes == "OFF";
}

bool grantsCover(const OwnGrants& grants, std::string_view database, std::string_view table) {
    return grants.everyTable || grants.tableSelect.contains(tableKey(database, table));
}

}  // namespace create_project
