#pragma once
// The text of a model file: one Go struct per table.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/tables.hpp"
#include "tool/text_hash.hpp"

namespace model {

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

// The whole text of one model file.
std::string renderModel(std::string_view tableName, const std::vector<Column>& columns);

}  // namespace model
