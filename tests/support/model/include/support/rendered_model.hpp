#pragma once
// What the model tests read from a rendered model: its fixed lines, one field line, and a
// tag's value.
#include <string>

#include "model/renderer.hpp"

namespace support {

inline const std::string kHeader = "package models\n";
inline const std::string kImport = "import \"time\"\n";

// The field line of one column in a file of its own: what lies between type line and "}".
inline std::string fieldLine(const model::Column& column) {
    const std::string text = model::renderModel("t", {column});
    const std::size_t begin = text.find(" struct {\n") + 10;
    return text.substr(begin, text.size() - 1 - begin);
}

// The value of one tag key in a field line written as a raw literal.
inline std::string tagValue(const std::string& line, const std::string& key) {
    const std::size_t begin = line.find(key + ":\"") + key.size() + 2;
    return line.substr(begin, line.find('"', begin) - begin);
}

}  // namespace support
