#include "create_project/models.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "create_project/model_files.hpp"
#include "create_project/names.hpp"
#include "model/go_tokens.hpp"
#include "tool/files.hpp"
#include "tool/hex.hpp"
#include "tool/utf8.hpp"

namespace create_project {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

enum class Case { Upper, Lower };

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

char32_t simpleCase(char32_t cp, Case which) {
    if (cp < 0x80) {
        if (which == Case::Upper && cp >= U'a' && cp <= U'z') {
            return cp - 32;
        }
        if (which == Case::Lower && cp >= U'A' && cp <= U'Z') {
            return cp + 32;
        }
        return cp;
    }
    const auto c = static_cast<UChar32>(cp);
    return static_cast<char32_t>(which == Case::Upper ? u_toupper(c) : u_tolower(c));
}

// Sets out to the text with every code point in its simple upper or lower case; bad bytes
// give U+FFFD. The string keeps its room, so a list of them reused from table to table
// allocates nothing once it has grown.
void assignCase(std::string& out, std::string_view text, Case which) {
    out.clear();
    if (isAscii(text)) {
        out.resize(text.size());
        const char from = which == Case::Upper ? 'a' : 'A';
        const int shift = which == Case::Upper ? -32 : 32;
        std::transform(text.begin(), text.end(), out.begin(), [from, shift](char c) {
            return c >= from && c <= from + 25 ? static_cast<char>(c + shift) : c;
        });
        return;
    }
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(simpleCase(byte, which));
            ++pos;
            continue;
        }
        tool::AppendUtf8(out, simpleCase(tool::DecodeUtf8(text, pos), which));
    }
}

std::string mapCase(std::string_view text, Case which) {
    std::string out;
    assignCase(out, text, which);
    return out;
}

// Key columns are those whose name upper-cases to exactly "ID" ("ı" followed by "d" too).
bool isKeyColumn(std::string_view columnName) {
    if (isAscii(columnName)) {
        return columnName.size() == 2 && (columnName[0] | 0x20) == 'i' &&
               (columnName[1] | 0x20) == 'd';
    }
    std::size_t pos = 0;
    const auto next = [&]() -> char32_t {
        return pos < columnName.size() ? simpleCase(tool::DecodeUtf8(columnName, pos), Case::Upper)
                                       : char32_t{0};
    };
    return next() == U'I' && next() == U'D' && pos == columnName.size();
}

// The Go toolchain this code base builds with (1.19) knows Unicode 13: a letter assigned
// later is no letter to it, so such code points are treated like any other sign.
bool knownToGo(char32_t cp) {
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(cp), age);
    return age[0] < 13 || (age[0] == 13 && age[1] == 0);
}

bool isIdentifierChar(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') ||
               (cp >= U'0' && cp <= U'9') || cp == U'_';
    }
    const auto c = static_cast<UChar32>(cp);
    return (u_isalpha(c) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER) && knownToGo(cp);
}

// Go exports a name whose first character is an upper-case letter (category Lu).
bool isExportedStart(char32_t cp) {
    if (cp < 0x80) {
        return cp >= U'A' && cp <= U'Z';
    }
    return u_charType(static_cast<UChar32>(cp)) == U_UPPERCASE_LETTER && knownToGo(cp);
}

}  // namespace

std::string exportedIdentifier(std::string camel) {
    if (!camel.empty() && camel[0] >= 'A' && camel[0] <= 'Z' &&
        std::all_of(camel.begin(), camel.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        })) {
        return camel;
    }
    std::string out;
    out.reserve(camel.size() + 1);
    bool first = true;
    for (std::size_t pos = 0; pos < camel.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(camel, pos);
        if (first && !isExportedStart(cp)) {
            out += 'X';
        }
        first = false;
        if (isIdentifierChar(cp)) {
            out.append(camel, start, pos - start);
        } else {
            out += '_';
        }
    }
    if (first) {
        out += 'X';
    }
    return out;
}

std::string modelTypeName(std::string_view tableName) {
    return exportedIdentifier(stringToCamel(tableName));
}

namespace {

// The length of the leading run of bytes that need no change: most texts are all of it,
// and are then copied whole.
template <typename Plain>
std::size_t plainPrefix(std::string_view text, Plain plain) {
    std::size_t pos = 0;
    while (pos < text.size() && plain(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos;
}

// ASCII that a line comment holds as it is: all but the line breaks and NUL.
bool keptInComment(unsigned char b) {
    return b < 0x80 && b != '\r' && b != '\n' && b != '\0';
}

// Appends a comment's text so that it stays one line comment of valid Go source: line
// breaks become blanks, and NUL, a byte-order mark or a bad byte becomes U+FFFD. Runs of
// bytes that stay are copied at once.
void appendComment(std::string& out, std::string_view text) {
    std::size_t pos = plainPrefix(text, keptInComment);
    if (pos == text.size()) {
        out += text;
        return;
    }
    std::size_t kept = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto b = static_cast<unsigned char>(text[pos]);
        std::string_view replacement;
        if (b < 0x80) {
            ++pos;
            if (b == '\r' || b == '\n') {
                replacement = " ";
            } else if (b == '\0') {
                replacement = "\xEF\xBF\xBD";
            } else {
                continue;
            }
        } else {
            const char32_t cp = tool::DecodeUtf8(text, pos);
            if (cp != kByteOrderMark && !tool::IsInvalidByte(cp, start, pos)) {
                continue;
            }
            replacement = "\xEF\xBF\xBD";
        }
        out.append(text, kept, start - kept);
        out += replacement;
        kept = pos;
    }
    out.append(text, kept, text.size() - kept);
}

// ASCII that stands for itself inside a Go string literal: printable, no quote or backslash.
constexpr std::array<bool, 256> kPlainInLiteral = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) {
        plain[b] = b != '"' && b != '\\';
    }
    return plain;
}();

bool plainInLiteral(unsigned char b) {
    return kPlainInLiteral[b];
}

// Appends text as the inside of a Go interpreted string literal that unquotes to exactly
// these bytes: quotes, backslashes and control characters are escaped, and so are the
// byte-order mark and bytes that are not valid UTF-8, which Go source cannot hold.
void appendQuoted(std::string& out, std::string_view text) {
    std::size_t pos = plainPrefix(text, plainInLiteral);
    if (pos == text.size()) {
        out += text;
        return;
    }
    std::size_t kept = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto b = static_cast<unsigned char>(text[pos]);
        std::string_view escape;
        bool asHex = false;
        if (b < 0x80) {
            ++pos;
            switch (b) {
                case '"':
                    escape = "\\\"";
                    break;
                case '\\':
                    escape = "\\\\";
                    break;
                case '\n':
                    escape = "\\n";
                    break;
                case '\r':
                    escape = "\\r";
                    break;
                case '\t':
                    escape = "\\t";
                    break;
                default:
                    if (b >= 0x20 && b != 0x7F) {
                        continue;
                    }
                    asHex = true;
            }
        } else {
            const char32_t cp = tool::DecodeUtf8(text, pos);
            if (tool::IsInvalidByte(cp, start, pos)) {
                asHex = true;
            } else if (cp == kByteOrderMark) {
                escape = "\\ufeff";
            } else {
                continue;
            }
        }
        out.append(text, kept, start - kept);
        if (asHex) {
            out += "\\x";
            out += tool::HexDigit(b >> 4);
            out += tool::HexDigit(b & 0xF);
        } else {
            out += escape;
        }
        kept = pos;
    }
    out.append(text, kept, text.size() - kept);
}

// xorm's tag reader splits the tag at blanks outside single quotes and upper-cases each
// token: one of its keywords switches on a behaviour, one of its SQL type names sets the
// column type, and any other token becomes the column name, the last such token winning.
// A token in single quotes is a name with the quotes taken off. Two generations of that
// reader are in use, today's (xorm.io/xorm 1.1 and later) and the older one (go-xorm 0.7,
// xorm.io/xorm 1.0); a tag must read alike to both. These are the keywords and type names
// of their tag handlers and SQL type tables, sorted when the program is compiled, so that
// nothing is built at start-up.
template <std::size_t N>
constexpr std::array<std::string_view, N> sortedWords(std::array<std::string_view, N> words) {
    std::sort(words.begin(), words.end());
    return words;
}

template <std::size_t N>
bool holds(const std::array<std::string_view, N>& sorted, std::string_view word) {
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

constexpr auto kXormWords = sortedWords(std::to_array<std::string_view>(
    {"<-",      "->",      "PK",      "NULL",    "NOT",     "AUTOINCR", "DEFAULT",
     "CREATED", "UPDATED", "DELETED", "VERSION", "UTC",     "LOCAL",    "NOTNULL",
     "INDEX",   "UNIQUE",  "CACHE",   "NOCACHE", "COMMENT", "EXTENDS"}));
// The type names every generation knows (the older one's whole table).
constexpr auto kXormTypesOfEveryReader = sortedWords(std::to_array<std::string_view>(
    {"BIT",       "TINYINT",    "SMALLINT",  "MEDIUMINT", "INT",        "INTEGER",  "BIGINT",
     "ENUM",      "SET",        "CHAR",      "VARCHAR",   "NVARCHAR",   "TINYTEXT", "TEXT",
     "CLOB",      "MEDIUMTEXT", "LONGTEXT",  "UUID",      "DATE",       "DATETIME", "TIME",
     "TIMESTAMP", "TIMESTAMPZ", "DECIMAL",   "NUMERIC",   "REAL",       "FLOAT",    "DOUBLE",
     "BINARY",    "VARBINARY",  "TINYBLOB",  "BLOB",      "MEDIUMBLOB", "LONGBLOB", "BYTEA",
     "BOOL",      "SERIAL",     "BIGSERIAL", "JSON",      "JSONB"}));
// The type names only today's reader knows: to the older one each is a name.
constexpr auto kXormTypesOfTodaysReader = sortedWords(std::to_array<std::string_view>(
    {"NUMBER", "INT8", "VARCHAR2", "NCHAR", "NTEXT", "UNIQUEIDENTIFIER", "SYSNAME", "SMALLDATETIME",
     "YEAR", "MONEY", "SMALLMONEY", "BOOLEAN", "XML", "ARRAY"}));

bool isXormWordOrType(std::string_view upper) {
    return holds(kXormWords, upper) || holds(kXormTypesOfEveryReader, upper) ||
           holds(kXormTypesOfTodaysReader, upper);
}

// No keyword or type name holds "_", and case mapping neither makes nor takes one, so the
// many names with one need no upper-casing and no look-up.
bool mayBeXormWordOrType(std::string_view columnName) {
    return columnName.find('_') == std::string_view::npos &&
           isXormWordOrType(mapCase(columnName, Case::Upper));
}

// The older reader takes a first token that upper-cases to anything beginning with
// "EXTENDS" as an embedded struct, and the field is then no column at all. Only "e" or "E"
// upper-cases to "E", so most names are settled by their first byte.
bool beginsWithExtends(std::string_view text) {
    constexpr std::u32string_view kExtends = U"EXTENDS";
    if (text.empty() || (text[0] | 0x20) != 'e') {
        return false;
    }
    std::size_t pos = 0;
    for (const char32_t wanted : kExtends) {
        if (pos >= text.size() || simpleCase(tool::DecodeUtf8(text, pos), Case::Upper) != wanted) {
            return false;
        }
    }
    return true;
}

// The white space Go's strings.TrimSpace takes off the ends of the whole tag.
bool isGoSpace(char32_t cp) {
    switch (cp) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

// The text without the white space Go's strings.TrimSpace takes off its ends: today's
// reader trims the whole tag so, and the older one each token as well.
std::string_view trimGoSpace(std::string_view text) {
    while (!text.empty()) {
        std::size_t pos = 0;
        if (!isGoSpace(tool::DecodeUtf8(text, pos))) {
            break;
        }
        text.remove_prefix(pos);
    }
    while (!text.empty()) {
        // The last code point starts at the last byte that is not a continuation byte.
        std::size_t last = text.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) {
            --last;
        }
        std::size_t pos = last;
        if (!isGoSpace(tool::DecodeUtf8(text, pos)) || pos != text.size()) {
            break;
        }
        text.remove_suffix(text.size() - last);
    }
    return text;
}

bool startsOrEndsWithGoSpace(std::string_view text) {
    return trimGoSpace(text).size() != text.size();
}

// How the column name stands in the xorm tag.
enum class XormName {
    Plain,           // as it is: xorm reads it as the name
    Quoted,          // in single quotes: a keyword, a type name, or signs the reader splits at
    QuotedAtTheEnd,  // quoted, and last: an opening parenthesis after the last closing one
                     // leaves the reader inside parentheses, where a blank splits nothing
    Unwritable,      // holds a single quote, which no quoting can carry
};

XormName xormNameForm(std::string_view columnName) {
    if (columnName.find('\'') != std::string_view::npos) {
        return XormName::Unwritable;
    }
    const std::size_t open = columnName.rfind('(');
    if (open != std::string_view::npos) {
        const std::size_t close = columnName.rfind(')');
        if (close == std::string_view::npos || close < open) {
            return XormName::QuotedAtTheEnd;
        }
    }
    // "-" as the whole tag (no type after it) would make xorm leave the field out.
    if (columnName == "-" || columnName.find_first_of(" ,()") != std::string_view::npos ||
        startsOrEndsWithGoSpace(columnName) || mayBeXormWordOrType(columnName) ||
        beginsWithExtends(columnName)) {
        return XormName::Quoted;
    }
    return XormName::Plain;
}

// How the upper-cased data type stands in the xorm tag.
enum class XormType {
    BeforeTheName,  // every word a type name each reader knows (or no word at all)
    AfterTheName,   // words a reader would take as names: the name must come after them
    LeftOut,        // a word that would change how a reader takes the rest: a keyword, a
                    // quote, a comma, a parenthesis, "-" or "EXTENDS..." first
};

// A word that a reader taking it for a name reads as nothing else. The older reader trims
// each token first, so the word is judged as it stands and trimmed.
bool readsAsAPlainName(std::string_view word) {
    for (const std::string_view form : {word, trimGoSpace(word)}) {
        if (holds(kXormWords, form) || form == "-" || beginsWithExtends(form) ||
            form.find_first_of("',()") != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

XormType xormTypeForm(std::string_view upperType) {
    XormType form = XormType::BeforeTheName;
    for (std::size_t begin = 0; begin <= upperType.size();) {
        const std::size_t blank = std::min(upperType.find(' ', begin), upperType.size());
        const std::string_view word = upperType.substr(begin, blank - begin);
        begin = blank + 1;
        if (word.empty() || holds(kXormTypesOfEveryReader, word)) {
            continue;
        }
        if (!readsAsAPlainName(word)) {
            return XormType::LeftOut;
        }
        form = XormType::AfterTheName;
    }
    return form;
}

void appendXormName(std::string& out, std::string_view columnName, XormName form) {
    if (form == XormName::Plain) {
        appendQuoted(out, columnName);
        return;
    }
    out += '\'';
    appendQuoted(out, columnName);
    out += '\'';
}

}  // namespace

// What a run needs to know of a data type, found once per type and run: its field type,
// whether it needs the time import, and how it stands in the xorm tag.
struct TypeFacts {
    std::string_view fieldType;
    bool isTime = false;
    std::string upper;
    XormType xormForm = XormType::BeforeTheName;
};

namespace {

// The xorm value: the column name as xorm reads it, the type, and the key's "pk autoincr".
// An ordinary column gives "name TYPE" as always.
void appendXormValue(std::string& out, const Column& column, const TypeFacts& facts) {
    const XormName name = xormNameForm(column.name);
    if (name == XormName::Unwritable) {
        out += '-';  // xorm leaves the field alone rather than read another column's name
        return;
    }
    const std::string& upperType = facts.upper;
    XormType type = facts.xormForm;
    if (name == XormName::QuotedAtTheEnd && type == XormType::BeforeTheName) {
        type = XormType::AfterTheName;
    }
    switch (type) {
        case XormType::BeforeTheName:
            appendXormName(out, column.name, name);
            out += ' ';
            appendQuoted(out, upperType);
            break;
        case XormType::AfterTheName:
            appendQuoted(out, upperType);
            out += ' ';
            appendXormName(out, column.name, name);
            break;
        case XormType::LeftOut:
            appendXormName(out, column.name, name);
            break;
    }
    if (isKeyColumn(column.name)) {
        out += " pk autoincr";
    }
}

// Appends the struct tag as a Go string literal: a raw one as usual, an interpreted one
// when the tag text holds a backquote, which would end a raw literal.
void appendTag(std::string& out, std::string& scratch, const Column& column, const TypeFacts& facts,
               std::string_view jsonKey) {
    scratch.clear();
    scratch += "json:\"";
    appendQuoted(scratch, jsonKey);
    if (jsonKey == "-") {
        scratch += ',';  // "-" alone would tell encoding/json to leave the field out
    }
    scratch += "\" xorm:\"";
    appendXormValue(scratch, column, facts);
    scratch += '"';
    if (scratch.find('`') == std::string::npos) {
        out += '`';
        out += scratch;
        out += '`';
    } else {
        out += '"';
        appendQuoted(out, scratch);
        out += '"';
    }
}

// The names (field names, or json keys) of one struct so far, and per repeated name the
// next number to try, so that many repeats of one name do not each search again from "_2".
struct UsedNames {
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> nextNumber;
};

// A name not used before in this struct; a repeated name gets "_2", "_3" ...
std::string uniqueName(std::string name, UsedNames& names) {
    if (names.used.insert(name).second) {
        return name;
    }
    int& n = names.nextNumber.try_emplace(name, 2).first->second;
    for (;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (names.used.insert(candidate).second) {
            ++n;
            return candidate;
        }
    }
}

// database/sql scans any column value into a string, so a type outside the map gets one:
// an empty type would make the field an embedded type of that name.
std::string_view fieldType(std::string_view dataType) {
    const std::string_view mapped = goTypeFor(dataType);
    return mapped.empty() ? "string" : mapped;
}

// encoding/json takes a tag name as the key when it is not empty and every character is a
// letter, a digit, a blank or one of its allowed signs (quotes, backslash and the comma are
// not); any other name it drops in favour of the field name.
constexpr std::array<bool, 128> kJsonKeyAscii = [] {
    std::array<bool, 128> accepted{};
    for (char c = 'a'; c <= 'z'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c = '0'; c <= '9'; ++c) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    for (char c : std::string_view("!#$%&()*+-./:;<=>?@[]^_{|}~ ")) {
        accepted[static_cast<unsigned char>(c)] = true;
    }
    return accepted;
}();

bool isJsonKeyChar(char32_t cp) {
    return cp < 0x80 ? kJsonKeyAscii[cp] : isIdentifierChar(cp);
}

// The key with every character encoding/json would refuse (and every bad byte) as "_".
std::string jsonKeyCharsOnly(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (std::size_t pos = 0; pos < key.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(key, pos);
        if (isJsonKeyChar(cp) && !tool::IsInvalidByte(cp, start, pos)) {
            out.append(key, start, pos - start);
        } else {
            out += '_';
        }
    }
    return out.empty() ? "_" : out;
}

bool isJsonKey(std::string_view key) {
    if (isAscii(key)) {
        return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
            return isJsonKeyChar(static_cast<unsigned char>(c));
        });
    }
    return !key.empty() && jsonKeyCharsOnly(key) == key;
}

// FNV-1a: names that differ nearly always hash apart, so most structs are found free of
// repeats by sorting numbers instead of texts.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

bool allDistinct(const std::vector<std::string>& names) {
    std::vector<std::uint64_t> hashes(names.size());
    std::transform(names.begin(), names.end(), hashes.begin(), nameHash);
    std::sort(hashes.begin(), hashes.end());
    if (std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end()) {
        return true;
    }
    std::vector<std::string_view> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// One json key per column, none repeated. The lower-cased column name wherever encoding/
// json accepts it, the first column keeping a name that several share; the others get
// that name with refused characters as "_", numbered "_2", "_3" ... when it is taken.
void assignJsonKeys(const std::vector<Column>& columns, std::vector<std::string>& keys) {
    keys.resize(columns.size());
    bool allKept = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        assignCase(keys[i], columns[i].name, Case::Lower);
        allKept = allKept && isJsonKey(keys[i]);
    }
    if (allKept && allDistinct(keys)) {
        return;  // the usual case: every lower-cased name is a key, and no two are alike
    }
    std::vector<bool> kept(columns.size(), false);
    UsedNames taken;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        kept[i] = isJsonKey(keys[i]) && taken.used.insert(keys[i]).second;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!kept[i]) {
            keys[i] = uniqueName(jsonKeyCharsOnly(keys[i]), taken);
        }
    }
}

// The field names of one struct: the Go identifiers of the converted column names, a name
// that comes again numbered "_2", "_3" ...
void assignFieldNames(const std::vector<Column>& columns, std::vector<std::string>& names) {
    names.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names[i] = exportedIdentifier(stringToCamel(columns[i].name));
    }
    if (allDistinct(names)) {
        return;
    }
    UsedNames used;
    for (std::string& name : names) {
        name = uniqueName(std::move(name), used);
    }
}

std::size_t estimatedSize(std::string_view tableName, const std::vector<Column>& columns) {
    std::size_t size = 48 + 2 * tableName.size();
    for (const Column& column : columns) {
        size += 64 + 3 * column.name.size() + 2 * column.dataType.size() + column.comment.size();
    }
    return size;
}

}  // namespace

// Out of line, where TypeFacts is complete.
ModelRenderer::ModelRenderer() = default;
ModelRenderer::~ModelRenderer() = default;

const TypeFacts& ModelRenderer::typeFacts(std::string_view dataType) {
    auto found = types_.find(dataType);
    if (found == types_.end()) {
        TypeFacts facts;
        facts.fieldType = fieldType(dataType);
        facts.isTime = goTypeFor(dataType) == "time.Time";
        facts.upper = mapCase(dataType, Case::Upper);
        facts.xormForm = xormTypeForm(facts.upper);
        found = types_.emplace(std::string(dataType), std::move(facts)).first;
    }
    return found->second;
}

std::string ModelRenderer::render(std::string_view tableName, const std::vector<Column>& columns) {
    std::string text;
    text.reserve(estimatedSize(tableName, columns));
    text += "package models\n";
    facts_.resize(columns.size());
    bool importsTime = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        facts_[i] = &typeFacts(columns[i].dataType);
        importsTime = importsTime || facts_[i]->isTime;
    }
    if (importsTime) {
        text += "import \"time\"\n";
    }
    text += "type ";
    text += modelTypeName(tableName);
    text += " struct {\n";
    assignJsonKeys(columns, jsonKeys_);
    assignFieldNames(columns, fieldNames_);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const TypeFacts& facts = *facts_[i];
        text += '\t';
        text += fieldNames_[i];
        text += "    ";
        text += facts.fieldType;
        text += "    ";
        appendTag(text, scratch_, column, facts, jsonKeys_[i]);
        text += "    //";
        appendComment(text, column.comment);
        text += '\n';
    }
    text += '}';
    return text;
}

std::string renderModel(std::string_view tableName, const std::vector<Column>& columns) {
    return ModelRenderer().render(tableName, columns);
}

tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue) {
    tool::Outcome outcome;
    std::string modelDir = executableDir + "/";
    if (!projectName.empty()) {
        modelDir += projectName + "/models/";
    } else {
        modelDir += "models/";
        if (!tool::Exists(modelDir)) {
            if (auto made = tool::CreateDir(modelDir); !made) {
                outcome.failures.push_back(made.error());
            }
        }
    }
    // A directory that cannot be read is not looked into; writing into it fails on its own.
    const std::vector<bool> refused = refusedModels(
        catalogue,
        [&](const tool::EntryVisitor& visit) {
            return tool::ForEachEntryName(modelDir, visit).has_value();
        },
        outcome.failures);
    ModelRenderer renderer;
    // A model that gofmt or an editor reformatted says what the new text says: it stays.
    const tool::Equivalence sameGoSource = model::sameGoTokens;
    Table table;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (refused[i]) {
            continue;
        }
        catalogue.unpack(i, table);
        auto written = tool::WriteFile(modelDir + modelFileStem(table.name) + ".go",
                                       renderer.render(table.name, table.columns), sameGoSource);
        if (!written) {
            outcome.fatal = written.error();
            return outcome;
        }
    }
    return outcome;
}

}  // namespace create_project
