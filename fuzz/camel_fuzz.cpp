// stringToCamel on arbitrary bytes. Beyond not crashing: the result is valid UTF-8 without
// "_", no longer than three bytes per input byte, and for plain snake_case names it is what
// capitalising each segment gives. The model file's name made from it stays in the model
// directory, is one Go does not leave out or take for a test, whose first character the go
// command takes (no sign, "-" least of all) and which module zips and Windows accept; and
// it leads back to the model's type name, which the check of earlier files relies on.
#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"
#include "model/camel_case.hpp"
#include "model/file_names.hpp"
#include "model/type_name.hpp"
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

// What golang.org/x/mod's CheckFilePath lets a file name hold, written out from its source:
// ASCII letters and digits, the blank and "!#$%&()+,-.=@[]^_{}~", beyond ASCII letters
// only, as Go 1.19 (Unicode 13) knows them.
bool modulesTake(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') ||
               (cp >= U'0' && cp <= U'9') ||
               std::string_view("!#$%&()+,-.=@[]^_{}~ ").find(static_cast<char>(cp)) !=
                   std::string_view::npos;
    }
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(cp), age);
    return u_isalpha(static_cast<UChar32>(cp)) && (age[0] < 13 || (age[0] == 13 && age[1] == 0));
}

// The names Windows reserves, compared up to the first "." without regard to case.
bool windowsReserves(std::string_view stem) {
    std::string head(stem.substr(0, stem.find('.')));
    for (char& c : head) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    if (head == "con" || head == "prn" || head == "aux" || head == "nul") {
        return true;
    }
    return head.size() == 4 && (head.starts_with("com") || head.starts_with("lpt")) &&
           head[3] >= '1' && head[3] <= '9';
}

void checkFileName(std::string_view stem) {
    fuzz::require(!stem.empty() && stem[0] != '.' && stem[0] != '_', "Go leaves the file out",
                  stem);
    // The go command's safeArg: an ASCII first character must be a letter or a digit.
    const auto first = static_cast<unsigned char>(stem[0]);
    fuzz::require(first >= 0x80 || (first >= 'a' && first <= 'z') ||
                      (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9'),
                  "the go command refuses the file's first character", stem);
    fuzz::require(!stem.ends_with("_test"), "Go takes the file for a test", stem);
    for (std::size_t pos = 0; pos < stem.size();) {
        fuzz::require(modulesTake(tool::DecodeUtf8(stem, pos)), "module zips refuse the file",
                      stem);
    }
    fuzz::require(!windowsReserves(stem), "Windows reserves the file name", stem);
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
    checkFileName(stem);
    const std::vector<std::string> keys = typeKeysOfFile(stem);
    fuzz::require(
        std::find(keys.begin(), keys.end(), typeNameKey(modelTypeName(text))) != keys.end(),
        "the file name does not lead back to the type name", stem);
    return 0;
}
