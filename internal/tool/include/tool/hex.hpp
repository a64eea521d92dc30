#pragma once
// Hexadecimal digits, shared by the readers of escapes (JSON's \uXXXX and the data source
// name's %XX) and the writer of Go's \xNN.

namespace tool {

// 0 to 15 for 0-9, a-f and A-F; -1 for any other character.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The lower-case digit for 0 to 15.
constexpr char HexDigit(int value) {
    return "0123456789abcdef"[value & 0xF];
}

}  // namespace tool
