/*
 * Composes the whole tag in scratch first, since only the finished text shows which kind of Go
 * literal can hold it.
 */
#include "model/struct_tag.hpp"

#include "golang/go_literals.hpp"

namespace model {

void appendStructTag(std::string& out, std::string& scratch, std::string_view columnName,
                     const XormColumnType& type, std::string_view jsonKey) {
    scratch.clear();
    scratch += "json:\"";
    golang::appendQuoted(scratch, jsonKey);
    if (jsonKey == "-") {
        scratch += ',';  // "-" alone would tell encoding/json to leave the field out
    }
    scratch += "\" xorm:\"";
    appendXormValue(scratch, columnName, type);
    scratch += '"';
    if (scratch.find('`') == std::string::npos) {
        out += '`';
        out += scratch;
        out += '`';
    } else {
        // A backquote would end a raw literal, so the text is escaped once more: json:"id" becomes
        // json:\"id\".
        out += '"';
        golang::appendQuoted(out, scratch);
        out += '"';
    }
}

}  // namespace model
