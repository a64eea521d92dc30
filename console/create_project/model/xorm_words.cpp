#include "model/xorm_words.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace model {

namespace {

// Sorted when the program is compiled, so that nothing is built at start-up.
template <std::size_t N>
constexpr std::array<std::string_view, N> sortedWords(std::array<std::string_view, N> words) {
    std::sort(words.begin(), words.end());
    return words;
}

template <std::size_t N>
bool holds(const std::array<std::string_view, N>& sorted, std::string_view word) {
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

constexpr auto kXormWords = sortedWords(std::to_array<std::string_view>(
    {"<-",      "->",      "PK",      "NULL",    "NOT",     "AUTOINCR", "DEFAULT",
     "CREATED", "UPDATED", "DELETED", "VERSION", "UTC",     "LOCAL",    "NOTNULL",
     "INDEX",   "UNIQUE",  "CACHE",   "NOCACHE", "COMMENT", "EXTENDS"}));
// The type names every generation knows (the older one's whole table).
constexpr auto kXormTypesOfEveryReader = sortedWords(std::to_array<std::string_view>(
    {"BIT",       "TINYINT",    "SMALLINT",  "MEDIUMINT", "INT",        "INTEGER",  "BIGINT",
     "ENUM",      "SET",        "CHAR",      "VARCHAR",   "NVARCHAR",   "TINYTEXT", "TEXT",
     "CLOB",      "MEDIUMTEXT", "LONGTEXT",  "UUID",      "DATE",       "DATETIME", "TIME",
     "TIMESTAMP", "TIMESTAMPZ", "DECIMAL",   "NUMERIC",   "REAL",       "FLOAT",    "DOUBLE",
     "BINARY",    "VARBINARY",  "TINYBLOB",  "BLOB",      "MEDIUMBLOB", "LONGBLOB", "BYTEA",
     "BOOL",      "SERIAL",     "BIGSERIAL", "JSON",      "JSONB"}));
// The type names only today's reader knows: to the older one each is a name.
constexpr auto kXormTypesOfTodaysReader = sortedWords(std::to_array<std::string_view>(
    {"NUMBER", "INT8", "VARCHAR2", "NCHAR", "NTEXT", "UNIQUEIDENTIFIER", "SYSNAME", "SMALLDATETIME",
     "YEAR", "MONEY", "SMALLMONEY", "BOOLEAN", "XML", "ARRAY"}));

}  // namespace

bool isXormKeyword(std::string_view upper) {
    return holds(kXormWords, upper);
}

bool isXormTypeOfEveryReader(std::string_view upper) {
    return holds(kXormTypesOfEveryReader, upper);
}

bool isXormWordOrType(std::string_view upper) {
    return holds(kXormWords, upper) || holds(kXormTypesOfEveryReader, upper) ||
           holds(kXormTypesOfTodaysReader, upper);
}

}  // namespace model
