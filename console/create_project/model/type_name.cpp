/*
 * Converts a table name to camel case, then to an exported Go identifier.
 */
#include "model/type_name.hpp"

#include "golang/go_identifiers.hpp"
#include "model/camel_case.hpp"

namespace model {

std::string modelTypeName(std::string_view tableName) {
    return golang::exportedIdentifier(stringToCamel(tableName));
}

}  // namespace model
