#include "golang/gofmt_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "golang/go_tokens.hpp"
#include "golang/go_unicode.hpp"
#include "tool/utf8.hpp"

// The rules are those of go/printer as gofmt runs it (tabs for indentation, spaces for
// alignment, a tab width of 8, a padding of 1, empty columns discarded) on the one kind of
// file the renderer writes. go/printer ends every field's name, type and tag with a tab stop
// of text/tabwriter and writes the comment after the last of them, so within an alignment
// section (every field takes one line and none is blank, so the struct is one, unless a
// comment ends one) each column is as wide as its widest cell and one space more. The
// struct's opening and closing lines hold no tab stop and stand outside the columns.
// Text/tabwriter counts a cell's width in runes, whatever a rune's width on a screen.

namespace golang {
namespace {

struct Field {
    std::string_view name;
    std::string_view type;
    std::string_view tag;      // the literal, its quotes or backquotes included
    std::string_view comment;  // after "//", as the text has it
};

struct Model {
    bool importsTime = false;
    std::string_view typeName;
    std::vector<Field> fields;
};

std::size_t runeCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool isIdentifier(std::string_view text) {
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        const char32_t cp = tool::DecodeUtf8(text, pos);
        if (!(first ? isIdentifierStart(cp) : isIdentifierChar(cp))) {
            return false;
        }
        first = false;
    }
    return !first;
}

// A field type of the renderer's: a name, or a name of a package ("time.Time").
bool isTypeName(std::string_view text) {
    const std::size_t dot = text.find('.');
    return dot == std::string_view::npos
               ? isIdentifier(text)
               : isIdentifier(text.substr(0, dot)) && isIdentifier(text.substr(dot + 1));
}

// The comment as gofmt writes it: without the white space at its end (go/printer's
// trimRight, unicode.IsSpace).
std::string_view trimmedRight(std::string_view comment) {
    const std::string_view trimmed = trimGoSpace(comment);
    if (trimmed.empty()) {
        return {};
    }
    return comment.substr(
        0, static_cast<std::size_t>(trimmed.data() - comment.data()) + trimmed.size());
}

// Whether the rest of a line after a build keyword makes it a build line: nothing, or white
// space first (go/build/constraint's splitGoBuild and splitPlusBuild).
bool endsBuildKeyword(std::string_view rest) {
    rest = trimmedRight(rest);
    if (rest.empty()) {
        return true;
    }
    std::size_t pos = 0;
    return isGoSpace(tool::DecodeUtf8(rest, pos));
}

// Whether gofmt takes the line comment "//" + comment for a build constraint
// (constraint.IsGoBuild or constraint.IsPlusBuild).
bool isBuildConstraint(std::string_view comment) {
    constexpr std::string_view kGoBuild = "go:build", kPlusBuild = "+build";
    if (comment.starts_with(kGoBuild) && endsBuildKeyword(comment.substr(kGoBuild.size()))) {
        return true;
    }
    const std::string_view trimmed = trimGoSpace(comment);
    return trimmed.starts_with(kPlusBuild) && endsBuildKeyword(trimmed.substr(kPlusBuild.size()));
}

// Reads a model of the renderer's in either layout: the fixed one or gofmt's. The reading
// is loose where the two differ (blank lines, the runs of blanks between a field's parts,
// the final line feed); whoever needs one layout exactly lays the model out again and
// compares.
class ModelReader {
  public:
    explicit ModelReader(std::string_view text) : text_(text) {}

    std::optional<Model> read() {
        Model model;
        if (!take("package models\n")) {
            return std::nullopt;
        }
        take("\n");
        if (take("import \"time\"\n")) {
            model.importsTime = true;
            take("\n");
        }
        if (!take("type ")) {
            return std::nullopt;
        }
        model.typeName = upToBlank();
        if (!isIdentifier(model.typeName) || !take(" struct {\n")) {
            return std::nullopt;
        }
        while (take("\t")) {
            Field field;
            field.name = upToBlank();
            if (!isIdentifier(field.name) || !blanks()) {
                return std::nullopt;
            }
            field.type = upToBlank();
            if (!isTypeName(field.type) || !blanks()) {
                return std::nullopt;
            }
            field.tag = tag();
            if (field.tag.empty() || !blanks() || !take("//")) {
                return std::nullopt;
            }
            const std::size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            field.comment = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            model.fields.push_back(field);
        }
        if (!take("}")) {
            return std::nullopt;
        }
        take("\n");
        if (pos_ != text_.size()) {
            return std::nullopt;
        }
        return model;
    }

  private:
    bool take(std::string_view expected) {
        if (!text_.substr(pos_).starts_with(expected)) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    // One blank or more.
    bool blanks() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
        return pos_ > start;
    }

    std::string_view upToBlank() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\n') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    // A raw or an interpreted string literal on its line; empty when there is none. Its
    // escapes are left to Go's scanner.
    std::string_view tag() {
        const std::size_t start = pos_;
        if (take("`")) {
            const std::size_t close = text_.find('`', pos_);
            if (close == std::string_view::npos ||
                text_.substr(pos_, close - pos_).find('\n') != std::string_view::npos) {
                return {};
            }
            pos_ = close + 1;
            return text_.substr(start, pos_ - start);
        }
        if (!take("\"")) {
            return {};
        }
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            const char c = text_[pos_++];
            if (c == '"') {
                return text_.substr(start, pos_ - start);
            }
            if (c == '\\' && pos_ < text_.size() && text_[pos_] != '\n') {
                ++pos_;
            }
        }
        return {};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

void pad(std::string& out, std::size_t width, std::size_t columnWidth) {
    out.append(columnWidth - width, ' ');
}

struct Widths {
    std::size_t name = 0, type = 0, tag = 0;
};

// A form feed in a comment ends the alignment section with that comment's line: go/printer
// takes it for a line break inside a literal and ends the line with a form feed, which
// text/tabwriter takes for the end of every column.
bool endsSection(const Field& field) {
    return trimmedRight(field.comment).find('\f') != std::string_view::npos;
}

// The model as gofmt lays it out. Nothing when a comment is a build constraint.
std::optional<std::string> layOut(const Model& model) {
    std::size_t size = 64 + model.typeName.size();
    for (const Field& field : model.fields) {
        if (isBuildConstraint(field.comment)) {
            return std::nullopt;
        }
        size += 2 * (field.name.size() + field.type.size() + field.tag.size()) +
                field.comment.size() + 8;
    }
    std::string out;
    out.reserve(size);
    out += "package models\n\n";
    if (model.importsTime) {
        out += "import \"time\"\n\n";
    }
    out += "type ";
    out += model.typeName;
    out += " struct {\n";
    const std::vector<Field>& fields = model.fields;
    for (std::size_t first = 0; first < fields.size();) {
        std::size_t end = first;
        Widths widths;
        while (end < fields.size()) {
            const Field& field = fields[end++];
            widths.name = std::max(widths.name, runeCount(field.name));
            widths.type = std::max(widths.type, runeCount(field.type));
            widths.tag = std::max(widths.tag, runeCount(field.tag));
            if (endsSection(field)) {
                break;
            }
        }
        for (; first < end; ++first) {
            const Field& field = fields[first];
            out += '\t';
            out += field.name;
            pad(out, runeCount(field.name), widths.name + 1);
            out += field.type;
            pad(out, runeCount(field.type), widths.type + 1);
            out += field.tag;
            pad(out, runeCount(field.tag), widths.tag + 1);
            out += "//";
            out += trimmedRight(field.comment);
            out += '\n';
        }
    }
    out += "}\n";
    return out;
}

}  // namespace

std::optional<std::string> gofmtLayout(std::string_view fixedModel) {
    const std::optional<Model> model = ModelReader(fixedModel).read();
    return model ? layOut(*model) : std::nullopt;
}

bool inGofmtLayout(std::string_view text) {
    const std::optional<Model> model = ModelReader(text).read();
    if (!model) {
        return false;
    }
    const std::optional<std::string> laidOut = layOut(*model);
    // Go's scanner reads a text as the same text only when it reads it at all.
    return laidOut && *laidOut == text && sameGoTokens(text, text);
}

}  // namespace golang
