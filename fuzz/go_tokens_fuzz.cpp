// sameGoTokens, the comparison that spares a reformatted model, on what the input makes.
//
// Any bytes: the input's first two pieces (split at NUL, harness.hpp) as two texts. Beyond
// not crashing, the comparison is symmetric, holds only between texts each equal to
// itself, and is blind to white space added at the end and to a byte-order mark put at the
// start.
//
// Go source built from the input: the bytes choose Go tokens of every kind (from a table
// of this harness, with its own knowledge of where Go puts a semicolon) and the white
// space between them. Such a text is equal to itself; to itself spaced anew as gofmt and
// editors do (other runs of blanks and tabs, indentation, blank lines, carriage returns,
// a line end where Go puts no semicolon, white space after "//" and at a comment's end, a
// final line feed, a byte-order mark); never to itself with a token changed or with two
// lines joined where Go puts a semicolon between them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "golang/go_tokens.hpp"
#include "harness.hpp"

namespace {

using fuzz::require;
using golang::sameGoTokens;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Any texts: the properties every relation of this kind must have.
void checkAnyTexts(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> pieces = fuzz::splitPieces(data, size, fuzz::Quoting::Escape);
    const std::string& x = pieces[0];
    const std::string& y = pieces.size() > 1 ? pieces[1] : pieces[0];
    const bool xItself = sameGoTokens(x, x);
    const bool same = sameGoTokens(x, y);
    require(same == sameGoTokens(y, x), "not symmetric", x + "\n--\n" + y);
    require(!same || (xItself && sameGoTokens(y, y)), "equal to another, not to itself",
            x + "\n--\n" + y);
    for (const char* end : {"\n", " ", "\t", "\r\n"}) {
        require(sameGoTokens(x, x + end) == xItself, "white space at the end counted", x);
    }
    if (!x.starts_with(kByteOrderMark)) {
        require(sameGoTokens(std::string(kByteOrderMark) + x, x) == xItself,
                "a byte-order mark at the start counted", x);
    }
}

// The input's bytes as a stream of choices; 0 once they are used up.
class Choices {
  public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t below(std::size_t n) { return pos_ < size_ ? data_[pos_++] % n : 0; }
    bool left() const { return pos_ < size_; }
    template <class T>
    const T& from(const std::vector<T>& items) {
        return items[below(items.size())];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

enum class Kind { Token, Semicolon, LineComment, GeneralComment, GeneralCommentOverLines };

// One item of the table: its text (for a line comment, the text between "//" and the white
// space of its ends) and, for a token, whether Go puts a semicolon at a line end after it.
struct Item {
    Kind kind;
    std::string_view text;
    bool endsStatement = false;
};

std::vector<Item> table() {
    std::vector<Item> items;
    const auto add = [&](Kind kind, bool ends, std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts) {
            items.push_back({kind, text, ends});
        }
    };
    add(Kind::Token, true,
        {"a", "Id", "x_1", "_", "\xE5\x90\x8D\xE5\xAD\x97", "\xC7\x85x", "a\xD9\xA3", "break",
         "continue", "fallthrough", "return", "models", "time"});
    add(Kind::Token, false, {"package", "import", "type",  "struct", "func", "map",     "chan",
                             "go",      "var",    "if",    "for",    "case", "default", "interface",
                             "select",  "switch", "range", "defer",  "goto", "const",   "else"});
    add(Kind::Token, true,
        {"0", "42", "017", "0x1F", "0X_1f", "0b101", "0o17", "1_000", "1.5", ".5", "0.", "1e10",
         "1E+3", "0x1p-2", "3i", "1.5i", "08.5", "089i"});
    add(Kind::Token, true,
        {"\"\"", "\"a b\"", "\"\\\"q\\\"\"", "\"\\x41\\u00e9\\U0001F600\\101\\n\"",
         "\"\xE4\xB8\xAD\"", "`raw`", "`a\"b\\`", "`multi\nline`", "`a  b`",
         "`json:\"id\" xorm:\"id BIGINT pk autoincr\"`", "'a'", "'\\''", "'\\n'", "'\xE4\xB8\xAD'",
         "'\\x7f'", "'\\u12e4'", "'\\377'"});
    add(Kind::Token, false,
        {"(",  "[",  "{",  ",",   ":", ":=", "...", ".",  "*",   "*=", "/",  "/=", "%",   "%=",
         "^",  "^=", "=",  "==",  "!", "!=", "+",   "+=", "-",   "-=", "|",  "|=", "||",  "&",
         "&=", "&&", "&^", "&^=", "<", "<-", "<=",  "<<", "<<=", ">",  ">=", ">>", ">>=", "~"});
    add(Kind::Token, true, {")", "]", "}", "++", "--"});
    add(Kind::Semicolon, false, {";"});
    add(Kind::LineComment, false,
        {"", "x", "row number", "a  b", "a\tb", "\xE4\xB8\xAD\xE6\x96\x87", "`json:\"x\"`",
         "/* y */", "go:generate x", "a\xE2\x80\x8B"});
    add(Kind::GeneralComment, false, {"/* c */", "/*c*/", "/**/", "/* a * / b */", "/*//*/"});
    add(Kind::GeneralCommentOverLines, false, {"/*\n*/", "/* a\n\tb */"});
    return items;
}

// What gofmt or an editor may put around a line comment's text, all white space to Go.
const std::vector<std::string_view> kCommentEnds = {
    "", "", " ", "\t", "  ", " \t", "\r", "\xE2\x80\xA8", "\xC2\xA0", "\xE3\x80\x80"};
const std::vector<std::string_view> kBlanks = {" ", "  ", "\t", " \t ", "\r", "    "};
const std::vector<std::string_view> kLineEnds = {"\n",    "\n\n",     "\r\n",
                                                 " \n\t", "\n\n\t\t", "\t\r\n \n"};

// A text of items, each followed by white space: a line end or not, as the input chose.
struct Source {
    std::vector<const Item*> items;
    std::vector<bool> lineEndAfter;
    // Where a line end after the item is one that Go reads as a semicolon.
    std::vector<bool> semicolonAfter;
};

Source drawSource(Choices& choices, const std::vector<Item>& items) {
    Source source;
    bool pending = false;  // a line end here would be a semicolon
    while (choices.left() && source.items.size() < 64) {
        const Item& item = choices.from(items);
        source.items.push_back(&item);
        switch (item.kind) {
            case Kind::Token:
                pending = item.endsStatement;
                break;
            case Kind::Semicolon:
            case Kind::LineComment:  // its own line end makes the semicolon
            case Kind::GeneralCommentOverLines:
                pending = false;
                break;
            case Kind::GeneralComment:
                break;  // as white space
        }
        const bool lineEnd = item.kind == Kind::LineComment || choices.below(3) == 0;
        source.lineEndAfter.push_back(lineEnd);
        source.semicolonAfter.push_back(lineEnd && pending);
        pending = pending && !lineEnd;
    }
    return source;
}

// The text of the source. With choices, spaced anew where Go sees no difference: other
// white space, a line end for a blank or a blank for a line end where Go puts no semicolon,
// other white space at a line comment's ends, a final line feed, a byte-order mark.
std::string text(const Source& source, Choices* choices) {
    std::string out;
    if (choices != nullptr && choices->below(4) == 0) {
        out += kByteOrderMark;
    }
    for (std::size_t i = 0; i < source.items.size(); ++i) {
        const Item& item = *source.items[i];
        if (item.kind == Kind::LineComment) {
            out += "//";
            out += choices != nullptr ? choices->from(kCommentEnds) : "";
            out += item.text;
            out += choices != nullptr ? choices->from(kCommentEnds) : "";
        } else {
            out += item.text;
        }
        bool lineEnd = source.lineEndAfter[i];
        const bool fixed = source.semicolonAfter[i] || item.kind == Kind::LineComment ||
                           (item.kind == Kind::Token && item.endsStatement) ||
                           item.kind == Kind::GeneralComment;
        if (choices != nullptr && !fixed && choices->below(2) == 0) {
            lineEnd = !lineEnd;
        }
        if (choices == nullptr) {
            out += lineEnd ? "\n" : " ";
        } else {
            out += choices->from(lineEnd ? kLineEnds : kBlanks);
        }
    }
    if (choices != nullptr && !source.items.empty() && choices->below(2) == 0) {
        out.pop_back();  // a byte of the final white space, a line end or not
    }
    return out;
}

void checkBuiltSource(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Item> items = table();
    Choices choices(data, size);
    const Source source = drawSource(choices, items);
    const std::string original = text(source, nullptr);
    require(sameGoTokens(original, original), "Go source not equal to itself", original);
    Choices spacing(data, size);
    const std::string respaced = text(source, &spacing);
    require(sameGoTokens(original, respaced), "spaced anew, no longer equal",
            original + "\n--\n" + respaced);

    if (source.items.empty()) {
        return;
    }
    Choices which(data + size / 2, size - size / 2);
    // One token changed: another item of the table in its place.
    const std::size_t at = which.below(source.items.size());
    const Item& other = which.from(items);
    if (other.kind != source.items[at]->kind || other.text != source.items[at]->text) {
        Source changed = source;
        changed.items[at] = &other;
        const std::string changedText = text(changed, nullptr);
        require(!sameGoTokens(original, changedText), "a changed token passed",
                original + "\n--\n" + changedText);
    }
    // Two lines joined where Go reads a semicolon between them, before a token.
    for (std::size_t i = 0; i + 1 < source.items.size(); ++i) {
        const Kind next = source.items[i + 1]->kind;
        if (source.semicolonAfter[i] && (next == Kind::Token || next == Kind::Semicolon)) {
            Source joined = source;
            joined.lineEndAfter[i] = false;
            const std::string joinedText = text(joined, nullptr);
            require(!sameGoTokens(original, joinedText), "two lines joined passed",
                    original + "\n--\n" + joinedText);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkAnyTexts(data, size);
    checkBuiltSource(data, size);
    return 0;
}
