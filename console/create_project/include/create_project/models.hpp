#pragma once
// The model files: one Go struct per table.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/progress.hpp"
#include "tool/expected.hpp"
#include "tool/text_hash.hpp"

namespace create_project {

struct TypeFacts;

// Renders model files one after another. What it learns of each data type it keeps for the
// tables after, and its working lists keep their room, so thousands of tables cost little
// beyond their own text.
class ModelRenderer {
  public:
    ModelRenderer();
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // The whole text of one model file.
    std::string render(std::string_view tableName, const std::vector<Column>& columns);

  private:
    const TypeFacts& typeFacts(std::string_view dataType);

    // Keyed by the data type's exact bytes.
    std::unordered_map<std::string, TypeFacts, tool::TextHash, std::equal_to<>> types_;
    std::vector<const TypeFacts*> facts_;  // per column of the table being rendered
    std::vector<std::string> jsonKeys_;
    std::vector<std::string> fieldNames_;
    std::string scratch_;
};

// A CamelCase name made into an exported Go identifier: every character an identifier
// cannot hold becomes "_", and a leading "X" is added when the name would not be exported
// (empty, or starting with a digit, "_" or a letter without case).
std::string exportedIdentifier(std::string camel);

// The type a table's model declares.
std::string modelTypeName(std::string_view tableName);

// The whole text of one model file.
std::string renderModel(std::string_view tableName, const std::vector<Column>& columns);

// Writes one model file per table of the catalogue, named after the table, into the model
// directory beside the executable: <projectName>/models/, which the skeleton made, or
// without a project models/, made here when missing. The first file that cannot be written
// ends the step. Each file written is told to progress, when given.
tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue, const ProgressReport& progress = {});

}  // namespace create_project
