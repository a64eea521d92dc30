#pragma once
// xorm's tag reader splits the tag at blanks outside single quotes and upper-cases each
// token: one of its keywords switches on a behaviour, one of its SQL type names sets the
// column type, and any other token becomes the column name, the last such token winning.
// A token in single quotes is a name with the quotes taken off. Two generations of that
// reader are in use, today's (xorm.io/xorm 1.1 and later) and the older one (go-xorm 0.7,
// xorm.io/xorm 1.0); a tag must read alike to both. These are the keywords and type names
// of their tag handlers and SQL type tables, by their upper-case forms.
#include <string_view>

namespace model {

// A keyword of either reader: "PK", "VERSION", "<-" ...
bool isXormKeyword(std::string_view upper);

// A type name that every reader generation knows (the older one's whole table).
bool isXormTypeOfEveryReader(std::string_view upper);

// A keyword or a type name of either reader.
bool isXormWordOrType(std::string_view upper);

}  // namespace model
