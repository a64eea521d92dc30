#pragma once
// How GoogleTest shows the values the tests compare, found by argument-dependent lookup:
// every field named and quoted, control bytes escaped, so that a failure shows which byte
// of which field differs. The types of the model, the database layer and the command.
#include <ostream>

#include "create_project/dsn.hpp"
#include "create_project/settings.hpp"
#include "model/tables.hpp"
#include "sqldb/db.hpp"
#include "support/printers.hpp"

namespace model {

void PrintTo(const Column& column, std::ostream* out);
void PrintTo(const Table& table, std::ostream* out);
void PrintTo(const Catalogue& catalogue, std::ostream* out);

}  // namespace model

namespace create_project {

void PrintTo(const DataSource& source, std::ostream* out);
void PrintTo(const Settings& settings, std::ostream* out);
void PrintTo(const DecodedSettings& decoded, std::ostream* out);

}  // namespace create_project

namespace sqldb {

void PrintTo(const Endpoint& endpoint, std::ostream* out);

}  // namespace sqldb
