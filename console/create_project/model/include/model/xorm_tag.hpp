#pragma once
// The xorm tag's value of a field: the exact column name as both reader generations read
// it (plain or quoted, before or after the type), the upper-cased data type, and
// "pk autoincr" for a key column.
#include <string>
#include <string_view>

namespace model {

// How the upper-cased data type stands in the xorm tag.
enum class XormType {
    BeforeTheName,  // every word a type name each reader knows (or no word at all)
    AfterTheName,   // words a reader would take as names: the name must come after them
    LeftOut,        // a word that would change how a reader takes the rest: a keyword, a
                    // quote, a comma, a parenthesis, "-" or "EXTENDS..." first
};

// What the xorm value needs of a data type: its upper-case form and where that stands.
// Found once per data type and run.
struct XormColumnType {
    std::string upper;
    XormType form = XormType::BeforeTheName;
};

XormColumnType xormColumnType(std::string_view dataType);

// The xorm value: the column name as xorm reads it, the type, and the key's "pk autoincr".
// An ordinary column gives "name TYPE" as always.
void appendXormValue(std::string& out, std::string_view columnName, const XormColumnType& type);

}  // namespace model
