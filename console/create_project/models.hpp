#pragma once
// The model files: one Go struct per table.
#include <string>
#include <string_view>
#include <vector>

#include "console/create_project/catalogue.hpp"
#include "internal/tool/expected.hpp"

namespace create_project {

// The whole text of one model file.
std::string renderModel(std::string_view tableName, const std::vector<Column>& columns);

// Writes one model file per table of the catalogue, named after the table, into the model
// directory beside the executable: <projectName>/models/, which the skeleton made, or
// without a project models/, made here when missing. The first file that cannot be written
// ends the step.
tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue);

}  // namespace create_project
