#include "tool/escape_controls.hpp"

#include "tool/hex.hpp"

namespace tool {
namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string_view escapeOf(char c, EscapeBuffer& buffer) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default: {
            const auto byte = static_cast<unsigned char>(c);
            buffer = {'\\', 'x', HexDigit(byte >> 4), HexDigit(byte)};
            return {buffer.data(), buffer.size()};
        }
    }
}

}  // namespace

std::string_view NextEscapedPiece(std::string_view text, std::size_t& pos, EscapeBuffer& buffer) {
    const std::size_t start = pos;
    if (isControl(text[pos])) {
        return escapeOf(text[pos++], buffer);
    }
    while (pos < text.size() && !isControl(text[pos])) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EscapeBuffer buffer;
    for (std::size_t pos = 0; pos < text.size();) {
        out += NextEscapedPiece(text, pos, buffer);
    }
    return out;
}

}  // namespace tool
