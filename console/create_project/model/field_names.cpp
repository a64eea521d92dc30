/*
 * Gives each column its Go field name at the same index, through stringToCamel and
 * exportedIdentifier, with uniqueName applied only when names collide.
 */
#include "model/field_names.hpp"

#include <utility>

#include "golang/go_identifiers.hpp"
#include "model/camel_case.hpp"
#include "model/unique_names.hpp"

namespace model {

void assignFieldNames(const std::vector<Column>& columns, std::vector<std::string>& names) {
    names.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names[i] = golang::exportedIdentifier(stringToCamel(columns[i].name));
    }
    // Columns a_b and aB, for example, both leave stringToCamel as AB.
    if (allDistinct(names)) {
        return;
    }
    UsedNames used;
    for (std::string& name : names) {
        name = uniqueName(std::move(name), used);
    }
}

}  // namespace model
