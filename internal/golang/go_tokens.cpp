#include "golang/go_tokens.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "golang/go_unicode.hpp"
#include "tool/utf8.hpp"

// The rules are those of Go's scanner (go/scanner, with comments kept): where it reports
// an error the text counts as no Go source, and where it inserts a semicolon so does this.

namespace golang {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the run of eight-byte blocks of ASCII without NUL from pos ends: most of a model
// is such text, and is passed over a block at a time.
std::size_t afterPlainAscii(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
    for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + pos, sizeof block);
        // A byte of 0x80 or more, or a NUL (the classic test for a zero byte).
        if ((block & kHighBits) != 0 || ((block - kOnes) & ~block & kHighBits) != 0) {
            break;
        }
    }
    return pos;
}

// Whether Go's scanner reads every character of the text: no NUL, valid UTF-8, and no
// byte-order mark but a first one. It reports these wherever they stand, in a comment or
// a literal too, so they are looked for once over the whole text.
bool readableByGo(std::string_view text) {
    std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        pos = afterPlainAscii(text, pos);
        if (pos == text.size()) {
            break;
        }
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (b == 0) {
                return false;
            }
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(text, pos);
        if (tool::IsInvalidByte(cp, start, pos) || cp == 0xFEFF) {
            return false;
        }
    }
    return true;
}

bool isAsciiLetter(unsigned char b) {
    const unsigned char lower = b | 0x20;
    return (lower >= 'a' && lower <= 'z') || b == '_';
}

bool isDecimal(unsigned char b) {
    return b >= '0' && b <= '9';
}

bool isHex(unsigned char b) {
    const unsigned char lower = b | 0x20;
    return isDecimal(b) || (lower >= 'a' && lower <= 'f');
}

// After these keywords, as after an identifier, a line end is a semicolon; after the
// others it is not.
constexpr auto kKeywords = std::to_array<std::string_view>(
    {"case",    "chan",  "const",  "default", "defer",  "else",      "for",
     "func",    "go",    "goto",   "if",      "import", "interface", "map",
     "package", "range", "select", "struct",  "switch", "type",      "var"});

bool endsAStatement(std::string_view identifier) {
    if (identifier.size() < 2 || identifier[0] < 'c' || identifier[0] > 'v') {
        return true;  // no keyword: a field name, mostly
    }
    for (const std::string_view keyword : kKeywords) {
        if (identifier == keyword) {
            return false;
        }
    }
    return true;  // "break", "continue", "fallthrough", "return" and every identifier
}

enum class Kind {
    Semicolon,       // written or inserted at a line end: the same to Go
    Token,           // any other token, its text its whole bytes
    LineComment,     // its text between "//" and the line end, white space at both ends off
    GeneralComment,  // its text between "/*" and "*/"
    End,
    Error,
};

struct Token {
    Kind kind;
    std::string_view text;
};

// The tokens of one text, one at a time, as Go's scanner gives them. The text must be
// readable by Go (readableByGo).
class Scanner {
  public:
    explicit Scanner(std::string_view source) : src_(source) {
        if (src_.starts_with(kByteOrderMark)) {
            pos_ = kByteOrderMark.size();
        }
    }

    Token next() {
        skipWhitespace();
        if (pos_ == src_.size() || src_[pos_] == '\n') {
            return lineEnd();
        }
        if (byte(0) == '/' && (byte(1) == '/' || byte(1) == '*')) {
            return comment();
        }
        const std::size_t start = pos_;
        const Scanned scanned = token();
        if (scanned == Scanned::Error) {
            return {Kind::Error, {}};
        }
        if (src_[start] == ';') {
            insertSemicolon_ = false;
            return {Kind::Semicolon, {}};
        }
        insertSemicolon_ = scanned == Scanned::EndsAStatement;
        return {Kind::Token, src_.substr(start, pos_ - start)};
    }

  private:
    enum class Scanned { EndsAStatement, Continues, Error };

    // The end of the text, or a line feed that skipWhitespace left: a semicolon when one
    // is due here.
    Token lineEnd() {
        if (!insertSemicolon_) {
            return {Kind::End, {}};  // a line feed stops skipWhitespace only when one is due
        }
        insertSemicolon_ = false;
        pos_ += pos_ < src_.size() ? 1 : 0;
        return {Kind::Semicolon, {}};
    }

    // Scans the token at pos_, no comment: whether a line end after it is a semicolon, or
    // an error.
    Scanned token() {
        const unsigned char b = byte(0);
        const auto ends = [](bool ok) { return ok ? Scanned::EndsAStatement : Scanned::Error; };
        if (isLetterAt(pos_)) {
            const std::size_t start = pos_;
            skipIdentifier();
            return endsAStatement(src_.substr(start, pos_ - start)) ? Scanned::EndsAStatement
                                                                    : Scanned::Continues;
        }
        if (isDecimal(b) || (b == '.' && isDecimal(byte(1)))) {
            return ends(number());
        }
        switch (b) {
            case '"':
                return ends(string());
            case '`':
                return ends(rawString());
            case '\'':
                return ends(rune());
            default:
                return operatorToken();
        }
    }

    Scanned operatorToken() {
        const std::size_t length = operatorLength();
        if (length == 0) {
            return Scanned::Error;
        }
        const std::string_view op = src_.substr(pos_, length);
        pos_ += length;
        return op == ")" || op == "]" || op == "}" || op == "++" || op == "--"
                   ? Scanned::EndsAStatement
                   : Scanned::Continues;
    }

    // The byte at pos_ + ahead, 0 past the end (NUL never stands in a readable text).
    unsigned char byte(std::size_t ahead) const {
        return pos_ + ahead < src_.size() ? static_cast<unsigned char>(src_[pos_ + ahead]) : 0;
    }

    void skipWhitespace() {
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (c != ' ' && c != '\t' && c != '\r' && (c != '\n' || insertSemicolon_)) {
                return;
            }
            ++pos_;
        }
    }

    // The length of the code point at pos (a readable text is valid UTF-8).
    std::size_t codePointLength(std::size_t pos) const {
        std::size_t end = pos;
        tool::DecodeUtf8(src_, end);
        return end - pos;
    }

    bool isLetterAt(std::size_t pos) const {
        const auto b = static_cast<unsigned char>(src_[pos]);
        if (b < 0x80) {
            return isAsciiLetter(b);
        }
        std::size_t end = pos;
        return isIdentifierStart(tool::DecodeUtf8(src_, end));
    }

    void skipIdentifier() {
        while (pos_ < src_.size()) {
            const unsigned char b = byte(0);
            if (b < 0x80) {
                if (!isAsciiLetter(b) && !isDecimal(b)) {
                    return;
                }
                ++pos_;
                continue;
            }
            std::size_t end = pos_;
            if (!isIdentifierChar(tool::DecodeUtf8(src_, end))) {
                return;
            }
            pos_ = end;
        }
    }

    // Digits of the base and "_"; true in sawDigit when there was a digit, and true in
    // sawSeparator when there was a "_". A decimal digit too large for a base of at most
    // ten is taken, and noted in tooLarge.
    void digits(int base, bool& sawDigit, bool& sawSeparator, bool& tooLarge) {
        for (;;) {
            const unsigned char b = byte(0);
            if (b == '_') {
                sawSeparator = true;
            } else if (base <= 10 ? isDecimal(b) : isHex(b)) {
                sawDigit = true;
                tooLarge = tooLarge || (base <= 10 && b - '0' >= base);
            } else {
                return;
            }
            ++pos_;
        }
    }

    // After a leading "0": the prefix of the number's base ('x', 'o', 'b'), taken, or '0'
    // for a leading 0 alone (octal, the 0 itself a digit).
    char basePrefix() {
        ++pos_;
        const char prefix = static_cast<char>(byte(0) | 0x20);
        if (prefix == 'x' || prefix == 'o' || prefix == 'b') {
            ++pos_;
            return prefix;
        }
        return '0';
    }

    // A number literal in every form Go has: false where Go reports an error.
    bool number() {
        const std::size_t start = pos_;
        char prefix = 0;  // 'x', 'o', 'b', '0' (a leading 0: octal) or none
        int base = 10;
        bool sawDigit = false, sawSeparator = false, tooLarge = false, isFloat = false;
        if (byte(0) != '.') {
            if (byte(0) == '0') {
                prefix = basePrefix();
                base = prefix == 'x' ? 16 : prefix == 'b' ? 2 : 8;
                sawDigit = prefix == '0';
            }
            digits(base, sawDigit, sawSeparator, tooLarge);
        }
        bool ok = true;
        if (byte(0) == '.') {
            isFloat = true;
            ok = prefix != 'o' && prefix != 'b';
            ++pos_;
            digits(base, sawDigit, sawSeparator, tooLarge);
        }
        ok = ok && sawDigit;
        if (const unsigned char e = byte(0) | 0x20; e == 'e' || e == 'p') {
            ok = ok && (e == 'e' ? prefix == 0 || prefix == '0' : prefix == 'x');
            isFloat = true;
            ++pos_;
            if (byte(0) == '+' || byte(0) == '-') {
                ++pos_;
            }
            bool exponentDigit = false, unused = false;
            digits(10, exponentDigit, sawSeparator, unused);
            ok = ok && exponentDigit;
        } else if (prefix == 'x' && isFloat) {
            ok = false;  // a hexadecimal mantissa needs a "p" exponent
        }
        const bool imaginary = byte(0) == 'i';
        pos_ += imaginary ? 1 : 0;
        if (tooLarge && !isFloat && !imaginary) {
            ok = false;  // "08" and "0b2": only a float or an imaginary part may have them
        }
        return ok && (!sawSeparator || separatorsBetweenDigits(src_.substr(start, pos_ - start)));
    }

    // Every "_" of a number literal stands between two digits, or between the prefix and a
    // digit (Go's invalidSep).
    static bool separatorsBetweenDigits(std::string_view literal) {
        char hex = ' ';
        char last = '.';  // '_', '0' (a digit) or '.' (anything else)
        std::size_t i = 0;
        if (literal.size() >= 2 && literal[0] == '0') {
            hex = static_cast<char>(literal[1] | 0x20);
            if (hex == 'x' || hex == 'o' || hex == 'b') {
                last = '0';  // the prefix counts as a digit
                i = 2;
            }
        }
        for (; i < literal.size(); ++i) {
            const auto c = static_cast<unsigned char>(literal[i]);
            const char before = last;
            if (c == '_') {
                if (before != '0') {
                    return false;
                }
                last = '_';
            } else if (isDecimal(c) || (hex == 'x' && isHex(c))) {
                last = '0';
            } else {
                if (before == '_') {
                    return false;
                }
                last = '.';
            }
        }
        return last != '_';
    }

    // The value of a hexadecimal digit, 16 for any other byte.
    static std::uint32_t digitValue(unsigned char d) {
        const unsigned char lower = d | 0x20;
        return isDecimal(d) ? d - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 16;
    }

    // An escape after a backslash inside a literal closed by quote; false where Go reports
    // an error.
    bool escape(char quote) {
        const unsigned char b = byte(0);
        if (b == static_cast<unsigned char>(quote) ||
            std::string_view("abfnrtv\\").find(static_cast<char>(b)) != std::string_view::npos) {
            ++pos_;
            return true;
        }
        int length = 0;
        std::uint32_t base = 16, max = 0x10FFFF;
        if (b >= '0' && b <= '7') {
            length = 3, base = 8, max = 255;  // the first digit is one of the three
        } else if (b == 'x' || b == 'u' || b == 'U') {
            length = b == 'x' ? 2 : b == 'u' ? 4 : 8;
            max = b == 'x' ? 255 : max;
            ++pos_;
        } else {
            return false;
        }
        std::uint32_t value = 0;
        for (; length > 0; --length, ++pos_) {
            const std::uint32_t digit = digitValue(byte(0));
            if (digit >= base) {
                return false;
            }
            value = value * base + digit;
        }
        return value <= max && (value < 0xD800 || value >= 0xE000);
    }

    // An interpreted string literal: it ends on its line, and every escape is valid.
    bool string() {
        ++pos_;
        for (;;) {
            const unsigned char b = byte(0);
            if (pos_ == src_.size() || b == '\n') {
                return false;
            }
            ++pos_;
            if (b == '"') {
                return true;
            }
            if (b == '\\' && !escape('"')) {
                return false;
            }
        }
    }

    // A raw string literal: anything up to the next backquote.
    bool rawString() {
        const std::size_t close = src_.find('`', pos_ + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        pos_ = close + 1;
        return true;
    }

    // A rune literal: one character or one valid escape, on its line.
    bool rune() {
        ++pos_;
        int characters = 0;
        for (;;) {
            const unsigned char b = byte(0);
            if (pos_ == src_.size() || b == '\n') {
                return false;
            }
            pos_ += codePointLength(pos_);
            if (b == '\'') {
                return characters == 1;
            }
            ++characters;
            if (b == '\\' && !escape('\'')) {
                return false;
            }
        }
    }

    // The operators and delimiters, the longest that stands at pos_; 0 for a character
    // that begins none.
    std::size_t operatorLength() const {
        const unsigned char b = byte(0), b1 = byte(1), b2 = byte(2);
        switch (b) {
            case '(':
            case ')':
            case '[':
            case ']':
            case '{':
            case '}':
            case ',':
            case ';':
            case '~':
                return 1;
            case '.':
                return b1 == '.' && b2 == '.' ? 3 : 1;
            case ':':
            case '*':
            case '/':
            case '%':
            case '^':
            case '=':
            case '!':
                return b1 == '=' ? 2 : 1;
            case '+':
            case '-':
            case '|':
                return b1 == '=' || b1 == b ? 2 : 1;
            case '&':
                if (b1 == '^') {
                    return b2 == '=' ? 3 : 2;
                }
                return b1 == '=' || b1 == '&' ? 2 : 1;
            case '<':
                if (b1 == '-' || b1 == '=') {
                    return 2;
                }
                [[fallthrough]];
            case '>':
                if (b1 == b) {
                    return b2 == '=' ? 3 : 2;
                }
                return b1 == '=' ? 2 : 1;
            default:
                return 0;
        }
    }

    // Whether, from the comment at pos, a line end comes before the next token that is no
    // comment: then Go inserts the semicolon before the comment (go/scanner's findLineEnd).
    bool lineEndAhead(std::size_t pos) const {
        while (pos + 1 < src_.size() && src_[pos] == '/' &&
               (src_[pos + 1] == '/' || src_[pos + 1] == '*')) {
            if (src_[pos + 1] == '/') {
                return true;
            }
            const std::size_t close = src_.find("*/", pos + 2);
            const std::size_t end = close == std::string_view::npos ? src_.size() : close;
            if (close == std::string_view::npos ||
                src_.substr(pos + 2, end - pos - 2).find('\n') != std::string_view::npos) {
                return true;
            }
            pos = close + 2;
            while (pos < src_.size() &&
                   (src_[pos] == ' ' || src_[pos] == '\t' || src_[pos] == '\r')) {
                ++pos;
            }
            if (pos == src_.size() || src_[pos] == '\n') {
                return true;
            }
        }
        return false;
    }

    Token comment() {
        if (insertSemicolon_ && lineEndAhead(pos_)) {
            insertSemicolon_ = false;
            return {Kind::Semicolon, {}};  // the comment comes next
        }
        insertSemicolon_ = false;
        const std::size_t start = pos_ + 2;
        if (src_[pos_ + 1] == '/') {
            const bool atLineStart = pos_ == 0 || src_[pos_ - 1] == '\n';
            const std::size_t lineEnd = std::min(src_.find('\n', start), src_.size());
            pos_ = lineEnd;
            std::string_view text = src_.substr(start, lineEnd - start);
            if (atLineStart && !validLineDirective(
                                   text.ends_with('\r') ? text.substr(0, text.size() - 1) : text)) {
                return {Kind::Error, {}};
            }
            return {Kind::LineComment, trimGoSpace(text)};
        }
        const std::size_t close = src_.find("*/", start);
        if (close == std::string_view::npos) {
            return {Kind::Error, {}};
        }
        pos_ = close + 2;
        const std::string_view text = src_.substr(start, close - start);
        if (!validLineDirective(text)) {
            return {Kind::Error, {}};
        }
        return {Kind::GeneralComment, text};
    }

    // A decimal number as Go's strconv.ParseUint reads it: digits only, within 64 bits.
    struct Number {
        bool valid = false;
        std::uint64_t value = 0;
    };

    static Number decimal(std::string_view text) {
        Number number{!text.empty(), 0};
        for (const char c : text) {
            const auto digit = static_cast<unsigned>(c - '0');
            if (digit > 9 || number.value > (UINT64_MAX - digit) / 10) {
                return {};
            }
            number.value = number.value * 10 + digit;
        }
        return number;
    }

    // The number after the last ":" of text, and where that ":" stands; npos when none.
    static std::pair<std::size_t, Number> trailingNumber(std::string_view text) {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) {
            return {colon, {}};
        }
        return {colon, decimal(text.substr(colon + 1))};
    }

    // Whether a comment's text (between "//" or "/*" and its end) that Go takes for a line
    // directive ("line " first, a line comment only at the start of a line) gives a line
    // and column Go accepts: it refuses "//line a.go:x" or "/*line a.go:0*/" as an error.
    static bool validLineDirective(std::string_view text) {
        constexpr std::string_view kPrefix = "line ";
        constexpr std::int64_t kMaxLineOrColumn = (1 << 30) - 1;
        // Go reads the numbers into an int: one of 2^63 or more wraps round to a negative
        // value, which passes the test for too large.
        const auto accepted = [](std::uint64_t value) {
            const auto asInt = static_cast<std::int64_t>(value);
            return asInt != 0 && asInt <= kMaxLineOrColumn;
        };
        if (!text.starts_with(kPrefix)) {
            return true;
        }
        text.remove_prefix(kPrefix.size());
        const auto [colon, last] = trailingNumber(text);
        if (colon == std::string_view::npos) {
            return true;  // no line number: an ordinary comment
        }
        if (!last.valid) {
            return false;
        }
        std::uint64_t line = last.value;
        if (const Number before = trailingNumber(text.substr(0, colon)).second; before.valid) {
            if (!accepted(last.value)) {
                return false;  // the column of "file:line:column"
            }
            line = before.value;
        }
        return accepted(line);
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    bool insertSemicolon_ = false;  // a line end here would be a semicolon
};

}  // namespace

bool sameGoTokens(std::string_view a, std::string_view b) {
    if (!readableByGo(a) || !readableByGo(b)) {
        return false;
    }
    Scanner first(a), second(b);
    for (;;) {
        const Token x = first.next(), y = second.next();
        if (x.kind == Kind::Error || y.kind == Kind::Error || x.kind != y.kind ||
            x.text != y.text) {
            return false;
        }
        if (x.kind == Kind::End) {
            return true;
        }
    }
}

}  // namespace golang
