#include "console/create_project/models.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "console/create_project/names.hpp"
#include "internal/tool/files.hpp"
#include "internal/tool/utf8.hpp"

namespace create_project {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

enum class Case { Upper, Lower };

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

// The text with every code point in its simple upper or lower case; bad bytes give U+FFFD.
std::string mapCase(std::string_view text, Case which) {
    std::string out;
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        out.resize(text.size());
        std::transform(text.begin(), text.end(), out.begin(), [which](char c) {
            return static_cast<char>(simpleCase(static_cast<unsigned char>(c), which));
        });
        return out;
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
    return out;
}

// Key columns are those whose name upper-cases to exactly "ID" ("ı" followed by "d" too).
bool isKeyColumn(std::string_view columnName) {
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

// A CamelCase name made into an exported Go identifier: every character an identifier
// cannot hold becomes "_", and a leading "X" is added when the name would not be exported
// (empty, or starting with a digit, "_" or a letter without case).
std::string goIdentifier(std::string camel) {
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

// Appends a comment's text so that it stays one line comment of valid Go source: line
// breaks become blanks, and NUL, a byte-order mark or a bad byte becomes U+FFFD. Runs of
// bytes that stay are copied at once.
void appendComment(std::string& out, std::string_view text) {
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size();) {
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

// Appends text as the inside of a Go interpreted string literal that unquotes to exactly
// these bytes: quotes, backslashes and control characters are escaped, and so are the
// byte-order mark and bytes that are not valid UTF-8, which Go source cannot hold.
void appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size();) {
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
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += escape;
        }
        kept = pos;
    }
    out.append(text, kept, text.size() - kept);
}

// Appends the struct tag as a Go string literal: a raw one as usual, an interpreted one
// when the tag text holds a backquote, which would end a raw literal.
void appendTag(std::string& out, std::string& scratch, const Column& column) {
    scratch.clear();
    scratch += "json:\"";
    appendQuoted(scratch, mapCase(column.name, Case::Lower));
    scratch += "\" xorm:\"";
    appendQuoted(scratch, column.name);
    scratch += ' ';
    appendQuoted(scratch, mapCase(column.dataType, Case::Upper));
    if (isKeyColumn(column.name)) {
        scratch += " pk autoincr";
    }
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

// The field names of one struct so far, and per repeated name the next number to try, so
// that many repeats of one name do not each search again from "_2".
struct FieldNames {
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> nextNumber;
};

// A field name not used before in this struct; a repeated name gets "_2", "_3" ...
std::string uniqueField(std::string name, FieldNames& names) {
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

std::size_t estimatedSize(std::string_view tableName, const std::vector<Column>& columns) {
    std::size_t size = 48 + 2 * tableName.size();
    for (const Column& column : columns) {
        size += 64 + 3 * column.name.size() + 2 * column.dataType.size() + column.comment.size();
    }
    return size;
}

}  // namespace

std::string renderModel(std::string_view tableName, const std::vector<Column>& columns) {
    std::string text;
    text.reserve(estimatedSize(tableName, columns));
    text += "package models\n";
    for (const Column& column : columns) {
        if (goTypeFor(column.dataType) == "time.Time") {
            text += "import \"time\"\n";
            break;
        }
    }
    text += "type ";
    text += goIdentifier(stringToCamel(tableName));
    text += " struct {\n";
    FieldNames fieldNames;
    std::string scratch;
    for (const Column& column : columns) {
        text += '\t';
        text += uniqueField(goIdentifier(stringToCamel(column.name)), fieldNames);
        text += "    ";
        text += goTypeFor(column.dataType);
        text += "    ";
        appendTag(text, scratch, column);
        text += "    //";
        appendComment(text, column.comment);
        text += '\n';
    }
    text += '}';
    return text;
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
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const Table table = catalogue[i];
        auto written = tool::WriteFile(modelDir + stringToCamel(table.name) + ".go",
                                       renderModel(table.name, table.columns));
        if (!written) {
            outcome.fatal = written.error();
            return outcome;
        }
    }
    return outcome;
}

}  // namespace create_project
