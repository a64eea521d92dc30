// stringToCamel on arbitrary bytes. Beyond not crashing: the result is valid UTF-8 without
// "_", no longer than three bytes per input byte, and for plain snake_case names it is what
// capitalising each segment gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/create_project/names.hpp"
#include "harness.hpp"
#include "internal/tool/utf8.hpp"

namespace {

using namespace create_project;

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
    return 0;
}
