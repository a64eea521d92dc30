#include "create_project/settings.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tool/files.hpp"
#include "tool/hex.hpp"
#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace create_project {

// One pass over the text checks the syntax of all of it and, on the way, collects the string
// values of the top-level members that select a field. Only when the pass ends on a valid text
// are the collected values stored, so an invalid text never changes a field. Containers are
// tracked on an explicit stack: no input can exhaust the call stack. Each piece of the grammar
// is one step below (a value, what follows a value, a member name, a string, an escape, four
// hex digits, a number's digits); a step that meets a fault records where and what, once.

namespace {

// Deeper texts are refused as invalid; the bound keeps the container stack small.
constexpr std::size_t kMaxDepth = 10000;

constexpr std::size_t kFieldCount = 5;

// The field names, already case-folded (they are ASCII, so folding is lower-casing).
constexpr std::array<std::u32string_view, kFieldCount> kFoldedNames = {
    U"username", U"password", U"host", U"dbname", U"charset"};

std::string Settings::*const kFields[kFieldCount] = {&Settings::UserName, &Settings::Password,
                                                     &Settings::Host, &Settings::DbName,
                                                     &Settings::Charset};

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
// an unquoted word may be a password.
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
    const char32_t cp = tool::DecodeUtf8(text, end);
    if (tool::IsInvalidByte(cp, start, end)) {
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
            emit(isLowSurrogate(cp) ? tool::kReplacement : cp);
        }
    }
    void end() { flushHigh(); }
    bool wanted() const { return keep_ == Keep::Content; }

  private:
    void emit(char32_t cp) {
        if (keep_ == Keep::Content) {
            tool::AppendUtf8(*out_, cp);
        }
    }
    // A high surrogate without its partner stands for U+FFFD.
    void flushHigh() {
        if (pendingHigh_ != 0) {
            emit(tool::kReplacement);
            pendingHigh_ = 0;
        }
    }

    Keep keep_;
    std::string* out_;
    char32_t pendingHigh_ = 0;  // 0: none waiting
};

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Checks the whole text; true when it is one valid JSON text, else fault() says why.
    bool read();

    const std::string& fault() const { return fault_; }
    // The last string value seen for each field (only meaningful after read() gave true).
    const std::array<std::optional<std::string>, kFieldCount>& found() const { return found_; }
    std::string_view topLevelKind() const { return topLevelKind_; }
    const std::vector<NotAString>& notStrings() const { return notStrings_; }
    std::size_t notStringCount() const { return notStringCount_; }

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

    // Records the first fault at pos: what was expected, and what stands there.
    bool expected(std::string_view what, std::size_t at);
    bool expected(std::string_view what) { return expected(what, pos_); }
    // Records the first fault at pos in words of its own: inside a string, never its bytes.
    bool faultHere(std::string_view what, std::size_t at);

    // The kind of the value at pos_, as a member that is no string names it.
    std::string_view kindAt() const;
    // A string straight inside the top-level object, under a name that selects a field.
    bool atWantedMember() const {
        return stack_.size() == 1 && stack_.back() == '{' && field_.has_value();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<char> stack_;           // '{' or '[' per open container
    std::optional<std::size_t> field_;  // field selected by the current top-level member
    std::string memberName_;            // the name of the current top-level member
    std::array<std::optional<std::string>, kFieldCount> found_;
    std::string_view topLevelKind_;
    std::vector<NotAString> notStrings_;
    std::size_t notStringCount_ = 0;
    std::string fault_;
};

void Reader::skipWhitespace() {
    while (!atEnd() && isWhitespace(peek())) {
        ++pos_;
    }
}

bool Reader::consume(char c) {
    if (atEnd() || peek() != c) {
        return false;
    }
    ++pos_;
    return true;
}

bool Reader::expected(std::string_view what, std::size_t at) {
    if (fault_.empty()) {
        fault_ = "not valid JSON at " + placeOf(text_, at) + ": expected " + std::string(what) +
                 ", found " + describeFound(text_, at);
    }
    return false;
}

bool Reader::faultHere(std::string_view what, std::size_t at) {
    if (fault_.empty()) {
        fault_ = "not valid JSON at " + placeOf(text_, at) + ": " + std::string(what);
    }
    return false;
}

std::string_view Reader::kindAt() const {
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

bool Reader::read() {
    skipWhitespace();
    if (!atEnd() && peek() != '{') {
        topLevelKind_ = kindAt();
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
std::optional<Reader::Step> Reader::readValue() {
    if (atEnd()) {
        expected("a value");
        return std::nullopt;
    }
    const char c = peek();
    if (atWantedMember() && c != '"') {
        if (notStringCount_++ < kNotStringsKept) {
            notStrings_.push_back({memberName_, kindAt()});
        }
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
std::optional<Reader::Step> Reader::readAfterValue() {
    skipWhitespace();
    if (stack_.empty()) {
        if (!atEnd()) {
            expected("nothing after the top-level value");
            return std::nullopt;
        }
        return Step::Done;
    }
    if (stack_.size() == 1) {
        field_.reset();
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
    expected(kind == '{' ? "\",\" or \"}\"" : "\",\" or \"]\"");
    return std::nullopt;
}

std::optional<Reader::Step> Reader::openContainer(char kind) {
    if (stack_.size() >= kMaxDepth) {
        faultHere("arrays and objects nested more than 10000 deep", pos_);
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

// Compares by Unicode simple case folding, code point by code point; name is valid UTF-8.
std::optional<std::size_t> fieldFor(std::string_view name) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < name.size();) {
        folded.push_back(tool::SimpleFold(tool::DecodeUtf8(name, pos)));
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (folded == kFoldedNames[i]) {
            return i;
        }
    }
    return std::nullopt;
}

// A member name and the ":" after it; at the top, remembers the field it selects.
bool Reader::readMemberName() {
    if (atEnd() || peek() != '"') {
        return expected("a member name in double quotes");
    }
    if (stack_.size() == 1) {
        memberName_.clear();
        if (!readString(Keep::Content, &memberName_)) {
            return false;
        }
        field_ = fieldFor(memberName_);
    } else if (!readString(Keep::Nothing, nullptr)) {
        return false;
    }
    skipWhitespace();
    if (!consume(':')) {
        return expected("\":\" after the member name");
    }
    skipWhitespace();
    return true;
}

bool Reader::readScalar(char first) {
    if (first == '"') {
        if (atWantedMember()) {
            return readString(Keep::Content, &found_[*field_].emplace());
        }
        return readString(Keep::Nothing, nullptr);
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
    return expected("a value");
}

bool Reader::readLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        return expected("a value");
    }
    pos_ += word.size();
    return true;
}

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool Reader::readNumber() {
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
bool Reader::readDigits() {
    if (atEnd() || !isDigit(peek())) {
        return expected("a digit");
    }
    while (!atEnd() && isDigit(peek())) {
        ++pos_;
    }
    return true;
}

// A string starting at its opening quote; its content appended as UTF-8 when asked.
bool Reader::readString(Keep keep, std::string* out) {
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
            return faultHere(
                "a control character inside a string, where it must be written as an escape", pos_);
        }
        if (c == '\\') {
            if (!readEscape(content)) {
                return false;
            }
        } else if (content.wanted()) {
            // Bytes outside a valid UTF-8 sequence stand for U+FFFD.
            content.add(tool::DecodeUtf8(text_, pos_));
        } else {
            ++pos_;  // any byte from 0x20 up may stand raw, so only its syntax matters
        }
    }
    return expected("the closing quote of a string");
}

// One escape, from its backslash.
bool Reader::readEscape(StringContent& content) {
    const std::size_t start = pos_;
    ++pos_;
    if (atEnd()) {
        return expected("the closing quote of a string");
    }
    const char letter = peek();
    ++pos_;
    if (const std::optional<char32_t> cp = oneLetterEscape(letter)) {
        content.add(*cp);
        return true;
    }
    if (letter != 'u') {
        return faultHere("a backslash that begins no JSON escape", start);
    }
    char32_t cp = 0;
    if (!readHex4(cp)) {
        return faultHere("a \\u escape without four hexadecimal digits", start);
    }
    content.addEscaped(cp);
    return true;
}

// Four hex digits after "\u".
bool Reader::readHex4(char32_t& cp) {
    if (text_.size() - pos_ < 4) {
        return false;
    }
    cp = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = tool::HexValue(text_[pos_ + i]);
        if (digit < 0) {
            return false;
        }
        cp = (cp << 4) | static_cast<char32_t>(digit);
    }
    pos_ += 4;
    return true;
}

}  // namespace

std::string DecodedSettings::problem() const {
    if (!notAnObject.empty()) {
        return "the text is " + std::string(notAnObject) + ", not an object, so it sets nothing";
    }
    std::string why;
    for (const NotAString& member : notStrings) {
        why += why.empty() ? "" : "; ";
        why += "the member \"" + member.name + "\" is " + std::string(member.kind) +
               ", not a string, so it sets nothing";
    }
    if (notStringCount > notStrings.size()) {
        why += "; and " + std::to_string(notStringCount - notStrings.size()) +
               " more members that name a setting but hold no string";
    }
    return why;
}

tool::Expected<DecodedSettings> decodeSettings(std::string_view text) {
    Reader reader(text);
    if (!reader.read()) {
        return tool::MakeError(reader.fault());
    }
    DecodedSettings decoded;
    decoded.notAnObject = reader.topLevelKind();
    decoded.notStrings = reader.notStrings();
    decoded.notStringCount = reader.notStringCount();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (reader.found()[i]) {
            decoded.settings.*kFields[i] = *reader.found()[i];
        }
    }
    return decoded;
}

std::string settingsPath(const std::string& checkoutRoot) {
    return checkoutRoot + "/console/create_project/config";
}

namespace {

// The settings file's problem as the user is told it: "settings <path>: <why>".
std::string problemOf(const std::string& path, std::string_view why) {
    return "settings " + path + ": " + std::string(why);
}

}  // namespace

tool::Expected<LoadedSettings> loadSettings(const std::string& checkoutRoot) {
    const std::string path = settingsPath(checkoutRoot);
    TRY_ASSIGN(const bool created, tool::CreateEmptyFileIfMissing(path));
    if (created) {
        return LoadedSettings{
            {},
            problemOf(path,
                      "the file was missing and is now created empty, so every setting is empty")};
    }
    TRY_ASSIGN(const std::string text, tool::ReadFile(path));
    if (text.empty()) {
        return LoadedSettings{
            {},
            problemOf(path,
                      "the file is empty, which is not valid JSON, so every setting is empty")};
    }
    const tool::Expected<DecodedSettings> decoded = decodeSettings(text);
    if (!decoded) {
        // An invalid text leaves every setting empty.
        return LoadedSettings{{}, problemOf(path, decoded.error().text)};
    }
    const std::string why = decoded->problem();
    return LoadedSettings{decoded->settings, why.empty() ? "" : problemOf(path, why)};
}

}  // namespace create_project
