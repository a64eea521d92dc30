#pragma once
// The struct tag of a model's field: its json key and its xorm value, as one Go literal.
#include <string>
#include <string_view>

#include "model/xorm_tag.hpp"

namespace model {

// Appends the struct tag as a Go string literal: a raw one as usual, an interpreted one
// when the tag text holds a backquote, which would end a raw literal.
// scratch is working room, kept from one field to the next.
void appendStructTag(std::string& out, std::string& scratch, std::string_view columnName,
                     const XormColumnType& type, std::string_view jsonKey);

}  // namespace model
