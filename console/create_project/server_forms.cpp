/*
 * Respells a text in the ways a server may print it, so that a caller can look for each spelling.
 * Three independent passes read the same bytes as UTF-8 characters, as bare bytes and as Latin-1,
 * and the exported function gathers their results. Spellings equal to the text or to an earlier
 * one are dropped, so printable ASCII, like an empty text, yields an empty list.
 */
#include "create_project/server_forms.hpp"

#include <algorithm>
#include <cstddef>

#include "tool/utf8.hpp"

namespace create_project {
namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// Characters the server prints raw: everything but C0, DEL and C1, where tab, line feed and
// carriage return count as printable.
bool serverPrints(char32_t cp) {
    if (cp >= 0x20 && cp <= 0x7E) {
        return true;
    }
    // DEL (0x7F) falls through to here with C0 and C1, so it is escaped too.
    if (cp <= 0x9F) {
        return cp == '\t' || cp == '\n' || cp == '\r';
    }
    return true;
}

// "\" and four upper-case hexadecimal digits: "\001B".
void appendFourDigitEscape(std::string& out, char32_t cp) {
    out += '\\';
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kUpperDigits[(cp >> shift) & 0xF];
    }
}

std::string byCharacter(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(text, pos);
        if (tool::IsInvalidByte(cp, start, pos)) {
            out += '?';
        } else if (cp > 0xFFFF) {
            out.append(pos - start, '?');
        } else if (!serverPrints(cp)) {
            appendFourDigitEscape(out, cp);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string byByte(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Without the cast, a signed char from 0x80 up would be negative and index before the
        // digit table.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            out += c;
        } else {
            out += "\\x";
            out += kUpperDigits[byte >> 4];
            out += kUpperDigits[byte & 0xF];
        }
    }
    return out;
}

std::string byLatin1Byte(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!serverPrints(byte)) {
            appendFourDigitEscape(out, byte);
        } else if (byte >= 0x80) {
            // Byte 0xE9 is taken as U+00E9 and grows to the two bytes C3 A9.
            tool::AppendUtf8(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> serverForms(std::string_view text) {
    std::vector<std::string> forms;
    for (std::string form : {byCharacter(text), byByte(text), byLatin1Byte(text)}) {
        if (form != text && std::find(forms.begin(), forms.end(), form) == forms.end()) {
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

}  // namespace create_project
