#include "tool/json_reader.hpp"

#include <unicode/uchar.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace tool {

// One pass over the text checks the syntax of all of it. Containers are tracked on an
// explicit stack: no input can exhaust the call stack. Each piece of the grammar is one step
// below (a value, what follows a value, a member name, a string, an escape, four hex digits,
// a number's digits); a step that meets a fault records where and what, and the reading
// stops there. The line and column of that place are counted once, when the error is made,
// as ninja's lexer does: the steps carry only the byte offset.

namespace {

// Deeper texts are refused as invalid; the bound keeps the container stack small.
constexpr std::size_t kMaxDepth = 10000;

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHighSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDBFF;
}

bool isLowSurrogate(char32_t cp) {
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

std::string codePointName(char32_t cp) {
    std::string name = "U+";
    for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        name += kUpperHex[(cp >> shift) & 0xF];
    }
    return name;
}

std::string byteName(unsigned char byte) {
    return std::string("0x") + kUpperHex[byte >> 4] + kUpperHex[byte & 0xF];
}

// What stands at pos outside any string, as an error names it. Letters are never echoed:
// an unquoted word may be a secret.
std::string describeFound(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return "the end of the file";
    }
    const char c = text[pos];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
        return "a string";
    }
    if (isDigit(c) || c == '-') {
        return "a number";
    }
    if (isAsciiLetter(c)) {
        return "a word without quotes";
    }
    if (byte > 0x20 && byte < 0x7F) {
        return std::string("\"") + c + "\"";
    }
    if (byte < 0x80) {
        return "the control character " + byteName(byte);
    }
    const std::size_t start = pos;
    std::size_t end = pos;
    const char32_t cp = DecodeUtf8(text, end);
    if (IsInvalidByte(cp, start, end)) {
        return "the byte " + byteName(byte) + ", which is not UTF-8";
    }
    if (cp == 0xFEFF) {
        return "a byte-order mark";
    }
    const auto ucp = static_cast<UChar32>(cp);
    if (u_ispunct(ucp) || u_isUWhiteSpace(ucp)) {
        return "\"" + std::string(text.substr(pos, end - pos)) + "\" (" + codePointName(cp) + ")";
    }
    return "a word without quotes";
}

// Line and column (both from 1, the column in characters) of a byte offset.
std::string placeOf(std::string_view text, std::size_t pos) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The character that a backslash and this letter stand for; nullopt for "u", which four
// hex digits follow, and for letters that begin no escape.
std::optional<char32_t> oneLetterEscape(char letter) {
    constexpr std::string_view kLetters = "\"\\/bfnrt";
    constexpr std::u32string_view kStandsFor = U"\"\\/\b\f\n\r\t";
    const std::size_t i = kLetters.find(letter);
    if (i == std::string_view::npos) {
        return std::nullopt;
    }
    return kStandsFor[i];
}

// Whether a string's decoded content is wanted, or only its syntax.
enum class Keep { Nothing, Content };

// The decoded content of one string: code points in, UTF-8 out, with a high surrogate
// escape held back until it is known whether its partner follows.
class StringContent {
  public:
    StringContent(Keep keep, std::string* out) : keep_(keep), out_(out) {}

    // A code point written raw or by an escape other than a surrogate's.
    void add(char32_t cp) {
        flushHigh();
        emit(cp);
    }
    // A code point written as "\uXXXX", which may be half of a surrogate pair.
    void addEscaped(char32_t cp) {
        if (pendingHigh_ != 0 && isLowSurrogate(cp)) {
            emit(0x10000 + ((pendingHigh_ - 0xD800) << 10) + (cp - 0xDC00));
            pendingHigh_ = 0;
            return;
        }
        flushHigh();
        if (isHighSurrogate(cp)) {
            pendingHigh_ = cp;
        } else {
            emit(isLowSurrogate(cp) ? kReplacement : cp);
        }
    }
    void end() { flushHigh(); }
    bool wanted() const { return keep_ == Keep::Content; }

  private:
    void emit(char32_t cp) {
        if (keep_ == Keep::Content) {
            AppendUtf8(*out_, cp);
        }
    }
    // A high surrogate without its partner stands for U+FFFD.
    void flushHigh() {
        if (pendingHigh_ != 0) {
            emit(kReplacement);
            pendingHigh_ = 0;
        }
    }

    Keep keep_;
    std::string* out_;
    char32_t pendingHigh_ = 0;  // 0: none waiting
};

// Where the first fault is, and what it is in words.
struct Fault {
    std::size_t at;
    std::string what;
};

class JsonReader {
  public:
    JsonReader(std::string_view text, TopLevelListener& listener)
        : text_(text), listener_(listener) {}

    // Checks the whole text; true when it is one valid JSON text, else fault() says why.
    bool read();

    const std::optional<Fault>& fault() const { return fault_; }

  private:
    // What the text holds next: a value, or what follows a complete value.
    enum class Step { Value, AfterValue, Done };

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void skipWhitespace();
    bool consume(char c);

    // The steps, one per piece of the grammar; each gives false after recording the fault.
    std::optional<Step> readValue();
    std::optional<Step> readAfterValue();
    std::optional<Step> openContainer(char kind);
    bool readMemberName();
    bool readScalar(char first);
    bool readLiteral(std::string_view word);
    bool readNumber();
    bool readDigits();
    bool readString(Keep keep, std::string* out);
    bool readEscape(StringContent& content);
    bool readHex4(char32_t& cp);

    // Each records the fault at the byte offset at, unless one is recorded already, and
    // gives false. recordFault takes the whole of what is wrong (inside a string, never its
    // bytes); recordUnexpected what was expected there, and adds what stands there instead.
    bool recordFault(std::size_t at, std::string what);
    bool recordUnexpected(std::size_t at, std::string_view expected);
    bool recordUnexpected(std::string_view expected) { return recordUnexpected(pos_, expected); }

    // The kind of the value at pos_, as the listener is told it.
    std::string_view kindAt() const;
    // Straight inside the top-level object, in a member whose value the listener wants.
    bool atWantedMember() const {
        return stack_.size() == 1 && stack_.back() == '{' && memberWanted_;
    }

    std::string_view text_;
    TopLevelListener& listener_;
    std::size_t pos_ = 0;
    std::vector<char> stack_;    // '{' or '[' per open container
    bool memberWanted_ = false;  // whether the listener wants the current top-level member
    std::optional<Fault> fault_;
};

void JsonReader::skipWhitespace() {
    while (!atEnd() && isWhitespace(peek())) {
        ++pos_;
    }
}

bool JsonReader::consume(char c) {
    if (atEnd() || peek() != c) {
        return false;
    }
    ++pos_;
    return true;
}

bool JsonReader::recordFault(std::size_t at, std::string what) {
    if (!fault_) {
        fault_ = Fault{at, std::move(what)};
    }
    return false;
}

// What the user most likely wrote where the fault stands, when it is one of the two habits
// other formats allow: a comma after the last member or element, and comments.
std::string_view habitAt(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) == "//" || text.substr(at, 2) == "/*") {
        return ": JSON has no comments";
    }
    if (at < text.size() && (text[at] == '}' || text[at] == ']')) {
        std::size_t before = at;
        while (before > 0 && isWhitespace(text[before - 1])) {
            --before;
        }
        if (before > 0 && text[before - 1] == ',') {
            return ": a trailing comma stands before it, which JSON does not allow";
        }
    }
    return {};
}

bool JsonReader::recordUnexpected(std::size_t at, std::string_view expected) {
    return recordFault(at, "expected " + std::string(expected) + ", found " +
                               describeFound(text_, at) + std::string(habitAt(text_, at)));
}

std::string_view JsonReader::kindAt() const {
    switch (peek()) {
        case '{':
            return "an object";
        case '[':
            return "an array";
        case '"':
            return "a string";
        case 't':
            return "true";
        case 'f':
            return "false";
        case 'n':
            return "null";
        default:
            return "a number";
    }
}

bool JsonReader::read() {
    skipWhitespace();
    if (!atEnd() && peek() != '{') {
        listener_.notAnObject(kindAt());
    }
    Step step = Step::Value;
    while (step != Step::Done) {
        const std::optional<Step> next = step == Step::Value ? readValue() : readAfterValue();
        if (!next) {
            return false;
        }
        step = *next;
    }
    return true;
}

// One value: a container is opened (its first member or element comes next), anything
// else is read whole.
std::optional<JsonReader::Step> JsonReader::readValue() {
    if (atEnd()) {
        recordUnexpected("a value");
        return std::nullopt;
    }
    const char c = peek();
    if (atWantedMember() && c != '"') {
        listener_.otherValue(kindAt());
    }
    if (c == '{' || c == '[') {
        return openContainer(c);
    }
    if (!readScalar(c)) {
        return std::nullopt;
    }
    return Step::AfterValue;
}

// After a complete value: its container goes on, ends, or the text ends.
std::optional<JsonReader::Step> JsonReader::readAfterValue() {
    skipWhitespace();
    if (stack_.empty()) {
        if (!atEnd()) {
            recordUnexpected("nothing after the top-level value");
            return std::nullopt;
        }
        return Step::Done;
    }
    if (stack_.size() == 1) {
        memberWanted_ = false;
    }
    const char kind = stack_.back();
    if (consume(',')) {
        skipWhitespace();
        if (kind == '{' && !readMemberName()) {
            return std::nullopt;
        }
        return Step::Value;
    }
    if (consume(kind == '{' ? '}' : ']')) {
        stack_.pop_back();
        return Step::AfterValue;
    }
    recordUnexpected(kind == '{' ? "\",\" or \"}\"" : "\",\" or \"]\"");
    return std::nullopt;
}

std::optional<JsonReader::Step> JsonReader::openContainer(char kind) {
    if (stack_.size() >= kMaxDepth) {
        recordFault(pos_, "arrays and objects nested more than 10000 deep");
        return std::nullopt;
    }
    stack_.push_back(kind);
    ++pos_;
    skipWhitespace();
    if (consume(kind == '{' ? '}' : ']')) {
        stack_.pop_back();
        return Step::AfterValue;
    }
    if (kind == '{' && !readMemberName()) {
        return std::nullopt;
    }
    return Step::Value;
}

// A member name and the ":" after it; at the top, asks the listener whether its value is
// wanted.
bool JsonReader::readMemberName() {
    if (atEnd() || peek() != '"') {
        return recordUnexpected("a member name in double quotes");
    }
    if (stack_.size() == 1) {
        std::string name;
        if (!readString(Keep::Content, &name)) {
            return false;
        }
        memberWanted_ = listener_.wantsMember(name);
    } else if (!readString(Keep::Nothing, nullptr)) {
        return false;
    }
    skipWhitespace();
    if (!consume(':')) {
        return recordUnexpected("\":\" after the member name");
    }
    skipWhitespace();
    return true;
}

bool JsonReader::readScalar(char first) {
    if (first == '"') {
        if (!atWantedMember()) {
            return readString(Keep::Nothing, nullptr);
        }
        std::string value;
        if (!readString(Keep::Content, &value)) {
            return false;
        }
        listener_.stringValue(std::move(value));
        return true;
    }
    if (first == 't') {
        return readLiteral("true");
    }
    if (first == 'f') {
        return readLiteral("false");
    }
    if (first == 'n') {
        return readLiteral("null");
    }
    if (first == '-' || isDigit(first)) {
        return readNumber();
    }
    return recordUnexpected("a value");
}

bool JsonReader::readLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        return recordUnexpected("a value");
    }
    pos_ += word.size();
    return true;
}

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool JsonReader::readNumber() {
    consume('-');
    if (!consume('0') && !readDigits()) {
        return false;
    }
    if (consume('.') && !readDigits()) {
        return false;
    }
    if (consume('e') || consume('E')) {
        if (!consume('+')) {
            consume('-');
        }
        return readDigits();
    }
    return true;
}

// One or more decimal digits.
bool JsonReader::readDigits() {
    if (atEnd() || !isDigit(peek())) {
        return recordUnexpected("a digit");
    }
    while (!atEnd() && isDigit(peek())) {
        ++pos_;
    }
    return true;
}

// A string starting at its opening quote; its content appended as UTF-8 when asked.
bool JsonReader::readString(Keep keep, std::string* out) {
    ++pos_;  // the opening quote
    StringContent content(keep, out);
    while (!atEnd()) {
        const auto c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++pos_;
            content.end();
            return true;
        }
        if (c < 0x20) {
            return recordFault(
                pos_, "a control character inside a string, where it must be written as an escape");
        }
        if (c == '\\') {
            if (!readEscape(content)) {
                return false;
            }
        } else if (content.wanted()) {
            // Bytes outside a valid UTF-8 sequence stand for U+FFFD.
            content.add(DecodeUtf8(text_, pos_));
        } else {
            ++pos_;  // any byte from 0x20 up may stand raw, so only its syntax matters
        }
    }
    return recordUnexpected("the closing quote of a string");
}

// One escape, from its backslash.
bool JsonReader::readEscape(StringContent& content) {
    const std::size_t start = pos_;
    ++pos_;
    if (atEnd()) {
        return recordUnexpected("the closing quote of a string");
    }
    const char letter = peek();
    ++pos_;
    if (const std::optional<char32_t> cp = oneLetterEscape(letter)) {
        content.add(*cp);
        return true;
    }
    if (letter != 'u') {
        return recordFault(start, "a backslash that begins no JSON escape");
    }
    char32_t cp = 0;
    if (!readHex4(cp)) {
        return recordFault(start, "a \\u escape without four hexadecimal digits");
    }
    content.addEscaped(cp);
    return true;
}

// Four hex digits after "\u".
bool JsonReader::readHex4(char32_t& cp) {
    if (text_.size() - pos_ < 4) {
        return false;
    }
    cp = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(text_[pos_ + i]);
        if (digit < 0) {
            return false;
        }
        cp = (cp << 4) | static_cast<char32_t>(digit);
    }
    pos_ += 4;
    return true;
}

}  // namespace

Expected<void> ReadJson(std::string_view text, TopLevelListener& listener) {
    JsonReader reader(text, listener);
    if (reader.read()) {
        return {};
    }
    const Fault& fault = *reader.fault();
    return MakeError("not valid JSON at " + placeOf(text, fault.at) + ": " + fault.what);
}

}  // namespace tool
