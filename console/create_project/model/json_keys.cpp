#include "model/json_keys.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "golang/go_unicode.hpp"
#include "model/unique_names.hpp"
#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace model {

namespace {

// encoding/json takes a tag name as the key when it is not empty and every character is a
// letter, a digit, a blank or one of its allowed signs (quotes, backslash and the comma are
// not); any other name it drops in favour of the field name.
constexpr std::array<bool, 128> kJsonKeyAscii = [] {
    std::array<bool, 128> accepted{};
    for (char c = 'a'; c <= 'z'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c = '0'; c <= '9'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c : std::string_view("!#$%&()*+-./:;<=>?@[]^_{|}~ ")) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    return accepted;
}();

bool isJsonKeyChar(char32_t cp) {
    return cp < 0x80 ? kJsonKeyAscii[cp] : golang::isIdentifierChar(cp);
}

// The key with every character encoding/json would refuse (and every bad byte) as "_".
std::string jsonKeyCharsOnly(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (std::size_t pos = 0; pos < key.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(key, pos);
        if (isJsonKeyChar(cp) && !tool::IsInvalidByte(cp, start, pos)) {
            out.append(key, start, pos - start);
        } else {
            out += '_';
        }
    }
    return out.empty() ? "_" : out;
}

bool isJsonKey(std::string_view key) {
    if (tool::IsAscii(key)) {
        return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
            return isJsonKeyChar(static_cast<unsigned char>(c));
        });
    }
    return !key.empty() && jsonKeyCharsOnly(key) == key;
}

}  // namespace

void assignJsonKeys(const std::vector<Column>& columns, std::vector<std::string>& keys) {
    keys.resize(columns.size());
    bool allKept = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        tool::AssignCase(keys[i], columns[i].name, tool::Case::Lower);
        allKept = allKept && isJsonKey(keys[i]);
    }
    if (allKept && allDistinct(keys)) {
        return;  // the usual case: every lower-cased name is a key, and no two are alike
    }
    std::vector<bool> kept(columns.size(), false);
    UsedNames taken;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        kept[i] = isJsonKey(keys[i]) && taken.used.insert(keys[i]).second;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!kept[i]) {
            keys[i] = uniqueName(jsonKeyCharsOnly(keys[i]), taken);
        }
    }
}

}  // namespace model
