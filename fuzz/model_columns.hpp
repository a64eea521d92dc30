#pragma once
// The columns of a table decoded from a fuzz input's pieces (fuzz::splitPieces): after the
// table name, three pieces per column (name, data type, comment), the last column's missing
// pieces empty.
#include <string>
#include <vector>

#include "model/tables.hpp"

namespace fuzz {

inline std::vector<model::Column> columnsOf(const std::vector<std::string>& pieces) {
    std::vector<model::Column> columns;
    for (std::size_t i = 1; i < pieces.size(); i += 3) {
        model::Column c;
        c.name = pieces[i];
        c.dataType = i + 1 < pieces.size() ? pieces[i + 1] : "";
        c.comment = i + 2 < pieces.size() ? pieces[i + 2] : "";
        columns.push_back(std::move(c));
    }
    return columns;
}

}  // namespace fuzz
