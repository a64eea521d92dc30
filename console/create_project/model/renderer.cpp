/*
 * Renders a table and its columns as the Go source of one struct, with a type, a tag and a comment
 * for each field. A first pass over the columns looks up their type facts and settles the import,
 * which must stand before the struct; a second writes the fields. A renderer keeps those facts and
 * its working buffers from table to table, so one renderer must not serve two threads at once.
 */
#include "model/renderer.hpp"

#include "golang/go_literals.hpp"
#include "model/field_names.hpp"
#include "model/json_keys.hpp"
#include "model/struct_tag.hpp"
#include "model/type_map.hpp"
#include "model/type_name.hpp"
#include "model/xorm_tag.hpp"

namespace model {

// What a run needs to know of a data type, found once per type and run: its field type,
// whether it needs the time import, and how it stands in the xorm tag.
struct TypeFacts {
    // Views the type map's text or a literal, both of which outlive the renderer.
    std::string_view fieldType;
    bool isTime = false;
    XormColumnType xorm;
};

namespace {

std::size_t estimatedSize(std::string_view tableName, const std::vector<Column>& columns) {
    // Only a reservation: a low guess costs a reallocation, not text. Table "user" with one
    // uncommented column "id" of type "int" gives 48 + 8 + 64 + 6 + 6 = 132.
    std::size_t size = 48 + 2 * tableName.size();
    for (const Column& column : columns) {
        size += 64 + 3 * column.name.size() + 2 * column.dataType.size() + column.comment.size();
    }
    return size;
}

}  // namespace

// Out of line, where TypeFacts is complete.
ModelRenderer::ModelRenderer() = default;
ModelRenderer::~ModelRenderer() = default;

const TypeFacts& ModelRenderer::typeFacts(std::string_view dataType) {
    auto found = types_.find(dataType);
    if (found == types_.end()) {
        TypeFacts facts;
        facts.fieldType = fieldTypeFor(dataType);
        facts.isTime = goTypeFor(dataType) == "time.Time";
        facts.xorm = xormColumnType(dataType);
        found = types_.emplace(std::string(dataType), std::move(facts)).first;
    }
    return found->second;
}

std::string ModelRenderer::render(std::string_view tableName, const std::vector<Column>& columns) {
    std::string text;
    text.reserve(estimatedSize(tableName, columns));
    text += "package models\n";
    facts_.resize(columns.size());
    bool importsTime = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // These pointers lead into types_, so its entries must stay in place while later columns
        // add new types.
        facts_[i] = &typeFacts(columns[i].dataType);
        importsTime = importsTime || facts_[i]->isTime;
    }
    // Go rejects an unused import, so it appears only when some field is a time.Time.
    if (importsTime) {
        text += "import \"time\"\n";
    }
    text += "type ";
    text += modelTypeName(tableName);
    text += " struct {\n";
    assignJsonKeys(columns, jsonKeys_);
    assignFieldNames(columns, fieldNames_);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const TypeFacts& facts = *facts_[i];
        text += '\t';
        text += fieldNames_[i];
        text += "    ";
        text += facts.fieldType;
        text += "    ";
        appendStructTag(text, scratch_, column.name, facts.xorm, jsonKeys_[i]);
        text += "    //";
        golang::appendComment(text, column.comment);
        text += '\n';
    }
    text += '}';
    return text;
}

std::string renderModel(std::string_view tableName, const std::vector<Column>& columns) {
    return ModelRenderer().render(tableName, columns);
}

}  // namespace model
