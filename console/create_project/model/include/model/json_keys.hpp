#pragma once
// The json keys of a model's fields, as encoding/json takes them.
#include <string>
#include <vector>

#include "model/tables.hpp"

namespace model {

// One json key per column, none repeated. The lower-cased column name wherever encoding/
// json accepts it, the first column keeping a name that several share; the others get
// that name with refused characters as "_", numbered "_2", "_3" ... when it is taken.
// keys keeps its strings' room from one table to the next.
void assignJsonKeys(const std::vector<Column>& columns, std::vector<std::string>& keys);

}  // namespace model
