#include "model/xorm_tag.hpp"

#include <algorithm>
#include <cstddef>

#include "golang/go_literals.hpp"
#include "golang/go_unicode.hpp"
#include "model/xorm_words.hpp"
#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace model {

namespace {

// Key columns are those whose name upper-cases to exactly "ID" ("ı" followed by "d" too).
bool isKeyColumn(std::string_view columnName) {
    if (tool::IsAscii(columnName)) {
        return columnName.size() == 2 && (columnName[0] | 0x20) == 'i' &&
               (columnName[1] | 0x20) == 'd';
    }
    std::size_t pos = 0;
    const auto next = [&]() -> char32_t {
        return pos < columnName.size()
                   ? tool::SimpleCase(tool::DecodeUtf8(columnName, pos), tool::Case::Upper)
                   : char32_t{0};
    };
    return next() == U'I' && next() == U'D' && pos == columnName.size();
}

// No keyword or type name holds "_", and case mapping neither makes nor takes one, so the
// many names with one need no upper-casing and no look-up.
bool mayBeXormWordOrType(std::string_view columnName) {
    return columnName.find('_') == std::string_view::npos &&
           isXormWordOrType(tool::MapCase(columnName, tool::Case::Upper));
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
        if (pos >= text.size() ||
            tool::SimpleCase(tool::DecodeUtf8(text, pos), tool::Case::Upper) != wanted) {
            return false;
        }
    }
    return true;
}

bool startsOrEndsWithGoSpace(std::string_view text) {
    return golang::trimGoSpace(text).size() != text.size();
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

// A word that a reader taking it for a name reads as nothing else. The older reader trims
// each token first, so the word is judged as it stands and trimmed.
bool readsAsAPlainName(std::string_view word) {
    for (const std::string_view form : {word, golang::trimGoSpace(word)}) {
        if (isXormKeyword(form) || form == "-" || beginsWithExtends(form) ||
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
        if (word.empty() || isXormTypeOfEveryReader(word)) {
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
        golang::appendQuoted(out, columnName);
        return;
    }
    out += '\'';
    golang::appendQuoted(out, columnName);
    out += '\'';
}

}  // namespace

XormColumnType xormColumnType(std::string_view dataType) {
    XormColumnType type;
    type.upper = tool::MapCase(dataType, tool::Case::Upper);
    type.form = xormTypeForm(type.upper);
    return type;
}

void appendXormValue(std::string& out, std::string_view columnName, const XormColumnType& type) {
    const XormName name = xormNameForm(columnName);
    if (name == XormName::Unwritable) {
        out += '-';  // xorm leaves the field alone rather than read another column's name
        return;
    }
    const std::string& upperType = type.upper;
    XormType form = type.form;
    if (name == XormName::QuotedAtTheEnd && form == XormType::BeforeTheName) {
        form = XormType::AfterTheName;
    }
    switch (form) {
        case XormType::BeforeTheName:
            appendXormName(out, columnName, name);
            out += ' ';
            golang::appendQuoted(out, upperType);
            break;
        case XormType::AfterTheName:
            golang::appendQuoted(out, upperType);
            out += ' ';
            appendXormName(out, columnName, name);
            break;
        case XormType::LeftOut:
            appendXormName(out, columnName, name);
            break;
    }
    if (isKeyColumn(columnName)) {
        out += " pk autoincr";
    }
}

}  // namespace model
