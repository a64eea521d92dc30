/*
 * Makes a name an exported Go identifier, returning plain ASCII names unchanged and rebuilding
 * others code point by code point.
 */
#include "golang/go_identifiers.hpp"

#include <algorithm>

#include "golang/go_unicode.hpp"
#include "tool/utf8.hpp"

namespace golang {

std::string exportedIdentifier(std::string camel) {
    if (!camel.empty() && camel[0] >= 'A' && camel[0] <= 'Z' &&
        std::all_of(camel.begin(), camel.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        })) {
        return camel;
    }
    std::string out;
    out.reserve(camel.size() + 1);
    bool first = true;
    for (std::size_t pos = 0; pos < camel.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(camel, pos);
        // The character itself still follows the X, kept or replaced below: "-a" becomes "X_a".
        if (first && !isExportedStart(cp)) {
            out += 'X';
        }
        first = false;
        if (isIdentifierChar(cp)) {
            out.append(camel, start, pos - start);
        } else {
            // Distinct names can become equal here: "A-b" and "A_b" both give "A_b".
            out += '_';
        }
    }
    // Still set only when the name was empty.
    if (first) {
        out += 'X';
    }
    return out;
}

}  // namespace golang
