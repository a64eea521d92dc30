#pragma once
// Just enough of Go's lexical rules to judge a generated model file: identifiers, string
// literals and the conventional struct tag format that reflect and go vet read.
#include <unicode/uchar.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace fuzz::go {

// A Go identifier that is exported: an upper-case letter, then letters, digits and "_".
inline bool isExportedIdentifier(std::string_view text) {
    if (text.empty() || tool::SanitizeUtf8(text) != text) {
        return false;
    }
    bool first = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto cp = static_cast<UChar32>(tool::DecodeUtf8(text, pos));
        const auto type = static_cast<UCharCategory>(u_charType(cp));
        const bool letter = cp == '_' || type == U_UPPERCASE_LETTER || type == U_LOWERCASE_LETTER ||
                            type == U_TITLECASE_LETTER || type == U_MODIFIER_LETTER ||
                            type == U_OTHER_LETTER;
        const bool digit = type == U_DECIMAL_DIGIT_NUMBER;
        if (first ? type != U_UPPERCASE_LETTER : !(letter || digit)) {
            return false;
        }
        first = false;
    }
    return true;
}

// The length of the interpreted string literal at the start of text (which starts with a
// double quote), or nullopt when it does not end on the same line.
inline std::optional<std::size_t> interpretedLength(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\n') {
            return std::nullopt;
        }
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::nullopt;
}

// The value of a Go string literal ("..." with escapes, or `...`), nullopt when it is not one.
inline std::optional<std::string> unquote(std::string_view literal) {
    if (literal.size() < 2 || literal.back() != literal.front()) {
        return std::nullopt;
    }
    const std::string_view body = literal.substr(1, literal.size() - 2);
    if (literal.front() == '`') {
        if (body.find('`') != std::string_view::npos || body.find('\r') != std::string_view::npos) {
            return std::nullopt;  // Go drops CR from raw strings: the text would change
        }
        return std::string(body);
    }
    if (literal.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"' || c == '\n') {
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == body.size()) {
            return std::nullopt;
        }
        const char e = body[i];
        const std::string_view simple = "abfnrtv\\\"";
        const std::string_view meaning = "\a\b\f\n\r\t\v\\\"";
        if (const std::size_t k = simple.find(e); k != std::string_view::npos) {
            out += meaning[k];
            continue;
        }
        std::size_t digits = 0;
        int base = 16;
        if (e == 'x') {
            digits = 2;
        } else if (e == 'u') {
            digits = 4;
        } else if (e == 'U') {
            digits = 8;
        } else if (e >= '0' && e <= '7') {
            digits = 3, base = 8, --i;
        } else {
            return std::nullopt;
        }
        if (body.size() - i - 1 < digits) {
            return std::nullopt;
        }
        char32_t value = 0;
        for (std::size_t d = 0; d < digits; ++d) {
            const int v = tool::HexValue(body[i + 1 + d]);
            if (v < 0 || v >= base) {
                return std::nullopt;
            }
            value = value * static_cast<char32_t>(base) + static_cast<char32_t>(v);
        }
        i += digits;
        if (e == 'x' || base == 8) {
            if (value > 0xFF) {
                return std::nullopt;
            }
            out += static_cast<char>(value);
        } else {
            if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                return std::nullopt;
            }
            tool::AppendUtf8(out, value);
        }
    }
    return out;
}

// The key:"value" pairs of a struct tag in the conventional format, nullopt when malformed.
inline std::optional<std::vector<std::pair<std::string, std::string>>> tagPairs(
    std::string_view tag) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!tag.empty()) {
        if (!pairs.empty()) {
            if (tag.front() != ' ') {
                return std::nullopt;
            }
            tag.remove_prefix(1);
        }
        std::size_t i = 0;
        while (i < tag.size() && static_cast<unsigned char>(tag[i]) > ' ' && tag[i] != ':' &&
               tag[i] != '"' && tag[i] != 0x7F) {
            ++i;
        }
        if (i == 0 || i + 1 >= tag.size() || tag[i] != ':' || tag[i + 1] != '"') {
            return std::nullopt;
        }
        const std::string key(tag.substr(0, i));
        tag.remove_prefix(i + 1);
        const auto length = interpretedLength(tag);
        if (!length) {
            return std::nullopt;
        }
        auto value = unquote(tag.substr(0, *length));
        if (!value) {
            return std::nullopt;
        }
        pairs.emplace_back(key, std::move(*value));
        tag.remove_prefix(*length);
    }
    return pairs;
}

}  // namespace fuzz::go
