#pragma once
// The field names of a model.
#include <string>
#include <vector>

#include "model/tables.hpp"

namespace model {

// The field names of one struct: the Go identifiers of the converted column names, a name
// that comes again numbered "_2", "_3" ...
// names keeps its strings' room from one table to the next.
void assignFieldNames(const std::vector<Column>& columns, std::vector<std::string>& names);

}  // namespace model
