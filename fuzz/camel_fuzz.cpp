// stringToCamel on arbitrary bytes. Beyond not crashing: the result is valid UTF-8 without
// "_", no longer than three bytes per input byte, and for plain snake_case names it is what
// capitalising each segment gives. The model file's name made from it stays in the model
// directory, is one Go does not leave out or take for a test, and made an identifier is the
// model's type name, which the check of earlier files relies on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harness.hpp"
#include "model/camel_case.hpp"
#include "model/file_names.hpp"
#include "model/go_identifiers.hpp"
#include "tool/utf8.hpp"

namespace {

using namespace model;

bool plainSnakeCase(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Lower-case ASCII segments, each capitalised; empty segments vanish.
std::string capitalised(std::string_view text) {
    std::string out;
    bool segmentStart = true;
    for (const char c : text) {
        if (c == '_') {
            segmentStart = true;
            continue;
        }
        out += segmentStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        segmentStart = false;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const std::string camel = stringToCamel(text);
    fuzz::require(tool::SanitizeUtf8(camel) == camel, "result is not valid UTF-8", camel);
    fuzz::require(camel.find('_') == std::string::npos, "result holds _", camel);
    fuzz::require(camel.size() <= 3 * text.size(), "result too long", camel);
    if (plainSnakeCase(text)) {
        fuzz::require(camel == capitalised(text), "plain name converted wrongly", camel);
    }
    const std::string stem = modelFileStem(text);
    fuzz::require(stem.find('/') == std::string::npos, "file name holds /", stem);
    fuzz::require(!stem.empty() && stem[0] != '.' && stem[0] != '_', "Go leaves the file out",
                  stem);
    fuzz::require(!stem.ends_with("_test"), "Go takes the file for a test", stem);
    fuzz::require(exportedIdentifier(stem) == modelTypeName(text),
                  "the file name does not give the type name", stem);
    return 0;
}
