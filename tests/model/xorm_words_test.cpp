/*
 * Renders one int column for each reserved word in three spellings and reads the xorm value back
 * out of the field line. The name must come out in single quotes with its letter case kept,
 * followed by the bare type INT, so that the quotes alone tell a name from a keyword or type.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

// Every keyword and type name of xorm's tag readers, in any letter case, is quoted as a
// column name: unquoted, a reader would take it for what it says.
TEST(XormWords, XormKeywordsAndTypeNamesAreQuotedAsNames) {
    // The words are in lower case, as the loop below derives the other spellings from them.
    const std::vector<std::string> words = {
        "<-",         "->",        "pk",         "null",
        "not",        "autoincr",  "default",    "created",
        "updated",    "deleted",   "version",    "utc",
        "local",      "notnull",   "index",      "unique",
        "cache",      "nocache",   "comment",    "extends",
        "bit",        "tinyint",   "smallint",   "mediumint",
        "int",        "integer",   "bigint",     "number",
        "int8",       "enum",      "set",        "char",
        "varchar",    "varchar2",  "nchar",      "nvarchar",
        "tinytext",   "text",      "ntext",      "clob",
        "mediumtext", "longtext",  "uuid",       "uniqueidentifier",
        "sysname",    "date",      "datetime",   "smalldatetime",
        "time",       "timestamp", "timestampz", "year",
        "decimal",    "numeric",   "money",      "smallmoney",
        "real",       "float",     "double",     "binary",
        "varbinary",  "tinyblob",  "blob",       "mediumblob",
        "longblob",   "bytea",     "bool",       "boolean",
        "serial",     "bigserial", "json",       "jsonb",
        "xml",        "array"};
    for (const std::string& word : words) {
        std::string upper = word;
        std::string mixed = word;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // The cast is needed because toupper is undefined for a negative char value.
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
            // Even positions are raised, so bigint becomes BiGiNt. The arrows have no letters and
            // give the same name three times.
            mixed[i] = i % 2 == 0 ? upper[i] : word[i];
        }
        for (const std::string& name : {word, upper, mixed}) {
            // For the word int the wanted value is 'int' INT: name and type differ only by quotes
            // and case.
            EXPECT_EQ(tagValue(fieldLine({name, "int", ""}), "xorm"), "'" + name + "' INT");
        }
    }
}

}  // namespace
