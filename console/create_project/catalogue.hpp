#pragma once
// The column catalogue read from the server's information schema.
#include <string>
#include <string_view>
#include <vector>

struct col {
    std::string colName;
    std::string dataType;
    std::string colComment;
};

// One list of columns per table name, in the order of the names.
using Catalogue = std::vector<std::vector<col>>;

// Splits a table list at every ",": n commas give n + 1 names, nothing trimmed or dropped.
std::vector<std::string> splitTableList(std::string_view table);

// Reads the settings file, connects once and reads the columns of every named table.
// After a failure (reported with one line) the catalogue is empty.
Catalogue link(const std::string& table);
