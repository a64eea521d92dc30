#include "support/printers.hpp"

#include <string_view>

namespace support {

// A text in double quotes; quotes, backslashes and control bytes escaped, other bytes
// (UTF-8 included) as they are.
void quoted(std::string_view text, std::ostream* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    *out << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out << '\\' << c;
        } else if (c == '\n') {
            *out << "\\n";
        } else if (c == '\r') {
            *out << "\\r";
        } else if (c == '\t') {
            *out << "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            *out << "\\x" << kDigits[byte >> 4] << kDigits[byte & 0xF];
        } else {
            *out << c;
        }
    }
    *out << '"';
}

}  // namespace support

namespace tool {

void PrintTo(const Error& error, std::ostream* out) {
    *out << "error ";
    support::quoted(error.text, out);
    *out << " raised at " << error.raisedAt.file_name() << ":" << error.raisedAt.line()
         << ", called from " << error.calledFrom.file_name() << ":" << error.calledFrom.line();
}

}  // namespace tool
