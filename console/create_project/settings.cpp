#include "console/create_project/settings.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "internal/tool/files.hpp"
#include "internal/tool/hex.hpp"
#include "internal/tool/utf8.hpp"

namespace create_project {

// One pass over the text checks the syntax of all of it and, on the way, collects the string
// values of the top-level members that select a field. Only when the pass ends on a valid text
// are the collected values stored, so an invalid text never changes a field. Containers are
// tracked on an explicit stack: no input can exhaust the call stack.

namespace {

// Deeper texts are refused as invalid; the bound keeps the container stack small.
constexpr std::size_t kMaxDepth = 10000;

constexpr std::size_t kFieldCount = 5;

// The field names, already case-folded (they are ASCII, so folding is lower-casing).
constexpr std::array<std::u32string_view, kFieldCount> kFoldedNames = {
    U"username", U"password", U"host", U"dbname", U"charset"};

std::string Config::*const kFields[kFieldCount] = {
    &Config::UserName, &Config::Password, &Config::Host, &Config::DbName, &Config::Charset};

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHighSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDBFF;
}

bool isLowSurrogate(char32_t cp) {
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// Whether a string's decoded content is wanted, or only its syntax.
enum class Keep { Nothing, Content };

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Checks the whole text; true when it is one valid JSON text.
    bool read();

    // The last string value seen for each field (only meaningful after read() gave true).
    const std::array<std::optional<std::string>, kFieldCount>& found() const { return found_; }

  private:
    enum class Step { Value, AfterValue };

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void skipWhitespace();
    bool consume(char c);
    bool consumeWord(std::string_view word);
    bool readNumber();
    // Reads a string starting at its opening quote; appends its content as UTF-8 when asked.
    bool readString(Keep keep, std::string* out);
    // Reads four hex digits after "\u".
    bool readHex4(char32_t& cp);
    // Reads a member name and the ":" after it; remembers the field it selects at the top.
    bool readMemberName();
    bool openContainer(char kind);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<char> stack_;           // '{' or '[' per open container
    std::optional<std::size_t> field_;  // field selected by the current top-level member
    std::array<std::optional<std::string>, kFieldCount> found_;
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

bool Reader::consumeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        return false;
    }
    pos_ += word.size();
    return true;
}

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool Reader::readNumber() {
    consume('-');
    if (atEnd() || !isDigit(peek())) {
        return false;
    }
    if (!consume('0')) {
        while (!atEnd() && isDigit(peek())) {
            ++pos_;
        }
    }
    if (consume('.')) {
        if (atEnd() || !isDigit(peek())) {
            return false;
        }
        while (!atEnd() && isDigit(peek())) {
            ++pos_;
        }
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        ++pos_;
        if (!consume('+')) {
            consume('-');
        }
        if (atEnd() || !isDigit(peek())) {
            return false;
        }
        while (!atEnd() && isDigit(peek())) {
            ++pos_;
        }
    }
    return true;
}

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

bool Reader::readString(Keep keep, std::string* out) {
    ++pos_;  // the opening quote
    // A high surrogate escape waits here (0: none) for its partner; anything else makes it
    // U+FFFD.
    char32_t pendingHigh = 0;
    const auto emit = [&](char32_t cp) {
        if (keep == Keep::Content) {
            tool::AppendUtf8(*out, cp);
        }
    };
    const auto flushHigh = [&] {
        if (pendingHigh != 0) {
            emit(tool::kReplacement);
            pendingHigh = 0;
        }
    };
    while (!atEnd()) {
        const auto c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++pos_;
            flushHigh();
            return true;
        }
        if (c < 0x20) {
            return false;  // raw control characters must be escaped
        }
        if (c != '\\') {
            flushHigh();
            if (keep == Keep::Content) {
                // Bytes outside a valid UTF-8 sequence stand for U+FFFD.
                emit(tool::DecodeUtf8(text_, pos_));
            } else {
                ++pos_;  // any byte from 0x20 up may stand raw, so only its syntax matters
            }
            continue;
        }
        ++pos_;
        if (atEnd()) {
            return false;
        }
        const char e = peek();
        ++pos_;
        char32_t cp = 0;
        switch (e) {
            case '"':
                cp = '"';
                break;
            case '\\':
                cp = '\\';
                break;
            case '/':
                cp = '/';
                break;
            case 'b':
                cp = '\b';
                break;
            case 'f':
                cp = '\f';
                break;
            case 'n':
                cp = '\n';
                break;
            case 'r':
                cp = '\r';
                break;
            case 't':
                cp = '\t';
                break;
            case 'u':
                if (!readHex4(cp)) {
                    return false;
                }
                break;
            default:
                return false;
        }
        if (pendingHigh != 0 && isLowSurrogate(cp)) {
            emit(0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        flushHigh();
        if (isHighSurrogate(cp)) {
            pendingHigh = cp;
        } else if (isLowSurrogate(cp)) {
            emit(tool::kReplacement);
        } else {
            emit(cp);
        }
    }
    return false;  // unterminated
}

// Compares by Unicode simple case folding, code point by code point; name is valid UTF-8.
std::optional<std::size_t> fieldFor(std::string_view name) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < name.size();) {
        const auto cp = static_cast<UChar32>(tool::DecodeUtf8(name, pos));
        folded.push_back(static_cast<char32_t>(u_foldCase(cp, U_FOLD_CASE_DEFAULT)));
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (folded == kFoldedNames[i]) {
            return i;
        }
    }
    return std::nullopt;
}

bool Reader::readMemberName() {
    if (atEnd() || peek() != '"') {
        return false;
    }
    if (stack_.size() == 1) {
        std::string name;
        if (!readString(Keep::Content, &name)) {
            return false;
        }
        field_ = fieldFor(name);
    } else if (!readString(Keep::Nothing, nullptr)) {
        return false;
    }
    skipWhitespace();
    if (!consume(':')) {
        return false;
    }
    skipWhitespace();
    return true;
}

bool Reader::openContainer(char kind) {
    if (stack_.size() >= kMaxDepth) {
        return false;
    }
    stack_.push_back(kind);
    ++pos_;
    skipWhitespace();
    return true;
}

bool Reader::read() {
    skipWhitespace();
    Step step = Step::Value;
    while (true) {
        if (step == Step::Value) {
            if (atEnd()) {
                return false;
            }
            const char c = peek();
            // A string straight inside the top-level object, under a name that selects a field.
            const bool wanted = stack_.size() == 1 && stack_.back() == '{' && field_.has_value();
            if (c == '{' || c == '[') {
                if (!openContainer(c)) {
                    return false;
                }
                const char close = c == '{' ? '}' : ']';
                if (consume(close)) {
                    stack_.pop_back();
                    step = Step::AfterValue;
                } else if (c == '{' && !readMemberName()) {
                    return false;
                }
                continue;
            }
            bool ok = false;
            if (c == '"') {
                if (wanted) {
                    ok = readString(Keep::Content, &found_[*field_].emplace());
                } else {
                    ok = readString(Keep::Nothing, nullptr);
                }
            } else if (c == 't') {
                ok = consumeWord("true");
            } else if (c == 'f') {
                ok = consumeWord("false");
            } else if (c == 'n') {
                ok = consumeWord("null");
            } else {
                ok = readNumber();
            }
            if (!ok) {
                return false;
            }
            step = Step::AfterValue;
            continue;
        }
        // After a complete value: its container goes on, ends, or the text ends.
        skipWhitespace();
        if (stack_.empty()) {
            return atEnd();
        }
        if (stack_.size() == 1) {
            field_.reset();
        }
        const char kind = stack_.back();
        if (consume(',')) {
            skipWhitespace();
            if (kind == '{' && !readMemberName()) {
                return false;
            }
            step = Step::Value;
        } else if (consume(kind == '{' ? '}' : ']')) {
            stack_.pop_back();
        } else {
            return false;
        }
    }
}

}  // namespace

bool decodeSettings(std::string_view text, Config& cfg) {
    Reader reader(text);
    if (!reader.read()) {
        return false;
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (reader.found()[i]) {
            cfg.*kFields[i] = *reader.found()[i];
        }
    }
    return true;
}

tool::Expected<Config> loadSettings(const std::string& checkoutRoot) {
    const tool::Expected<std::string> text =
        tool::ReadFile(checkoutRoot + "/console/create_project/config");
    if (!text) {
        return text.error();
    }
    Config settings;
    decodeSettings(*text, settings);  // an invalid text leaves the fields empty
    return settings;
}

}  // namespace create_project
