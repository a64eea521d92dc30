// renderModel on an arbitrary table name and arbitrary columns (names, types, comments), all
// decoded from the input: pieces split at NUL, the first the table name, then three per
// column. Beyond not crashing, the file must be one Go source a compiler takes: valid UTF-8,
// the header, the time import exactly when a column needs it, an exported type name, exactly
// one field line per column, each with an exported field name, the mapped type (string
// outside the map), a struct tag that is a closed literal in the conventional format whose
// xorm value carries the exact column name as one token and whose json key is one that
// encoding/json takes and no other field of the struct has, and the comment on one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "go_source.hpp"
#include "harness.hpp"
#include "model/renderer.hpp"
#include "model/type_map.hpp"
#include "model_columns.hpp"
#include "tool/utf8.hpp"

namespace {

using namespace model;

using fuzz::require;

// Takes prefix off the front of text; false when text does not start with it.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// The comment as one line of valid Go source: line breaks become blanks, and what Go source
// cannot hold (NUL, a byte-order mark, bytes outside valid UTF-8) becomes U+FFFD.
std::string expectedComment(std::string_view comment) {
    std::string out;
    for (std::size_t pos = 0; pos < comment.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(comment, pos);
        if (cp == U'\r' || cp == U'\n') {
            out += ' ';
        } else if (cp == 0 || cp == 0xFEFF) {
            tool::AppendUtf8(out, tool::kReplacement);
        } else if (cp == tool::kReplacement) {
            tool::AppendUtf8(out, cp);  // a bad byte, or U+FFFD itself
        } else {
            out.append(comment.substr(start, pos - start));
        }
    }
    return out;
}

// The column name stands whole in the xorm value: plain or in single quotes, at the start
// (before the type) or at the end (after it, before the key's "pk autoincr"); a name with
// a single quote, which xorm's syntax cannot carry, makes the value "-".
void checkXormValue(std::string_view xorm, const Column& column) {
    if (column.name.find('\'') != std::string::npos) {
        require(xorm == "-", "a name with a single quote must give xorm:\"-\"", xorm);
        return;
    }
    std::string_view value = xorm;
    constexpr std::string_view kKeySuffix = " pk autoincr";
    if (value.ends_with(kKeySuffix)) {
        value.remove_suffix(kKeySuffix.size());
    }
    const std::string quoted = "'" + column.name + "'";
    bool found = false;
    for (const std::string& token : {column.name, quoted}) {
        found = found || value == token || value.starts_with(token + " ") ||
                value.ends_with(" " + token);
    }
    require(found, "xorm value does not carry the exact column name", xorm);
}

// encoding/json takes the key as it stands (none empty, no quote, backslash, comma or
// control character; "-" only as "-,"), and no two fields share one.
void checkJsonKey(std::string_view key, std::unordered_set<std::string>& keys) {
    if (key == "-,") {
        key = "-";
    } else {
        require(!key.empty() && key != "-", "json key empty or \"-\"", key);
        for (const char c : key) {
            const auto b = static_cast<unsigned char>(c);
            require(b >= 0x20 && b != 0x7F && c != '"' && c != '\\' && c != ',' && c != '`' &&
                        c != '\'',
                    "json key holds a character encoding/json refuses", key);
        }
    }
    require(keys.insert(std::string(key)).second, "json key repeated", key);
}

void checkFieldLine(std::string_view line, const Column& column,
                    std::unordered_set<std::string>& keys) {
    require(take(line, "\t"), "field line does not start with a tab", line);
    const std::size_t nameEnd = line.find("    ");
    require(nameEnd != std::string_view::npos, "no blanks after the field name", line);
    require(fuzz::go::isExportedIdentifier(line.substr(0, nameEnd)),
            "field name is no exported Go identifier", line);
    line.remove_prefix(nameEnd + 4);
    const std::string_view mapped = goTypeFor(column.dataType);
    require(take(line, mapped.empty() ? "string" : mapped), "field type is not the mapped one",
            line);
    require(take(line, "    "), "no blanks before the tag", line);
    require(!line.empty() && (line.front() == '`' || line.front() == '"'), "no tag literal", line);
    std::size_t tagLength = 0;
    if (line.front() == '`') {
        const std::size_t close = line.find('`', 1);
        require(close != std::string_view::npos, "raw tag not closed", line);
        tagLength = close + 1;
    } else {
        const auto length = fuzz::go::interpretedLength(line);
        require(length.has_value(), "quoted tag not closed", line);
        tagLength = *length;
    }
    const auto tag = fuzz::go::unquote(line.substr(0, tagLength));
    require(tag.has_value(), "tag is no Go string literal", line);
    const auto pairs = fuzz::go::tagPairs(*tag);
    require(pairs.has_value() && pairs->size() == 2, "tag is not two key:\"value\" pairs", *tag);
    require((*pairs)[0].first == "json" && (*pairs)[1].first == "xorm", "tag keys wrong", *tag);
    checkJsonKey((*pairs)[0].second, keys);
    checkXormValue((*pairs)[1].second, column);
    line.remove_prefix(tagLength);
    require(take(line, "    //"), "no comment after the tag", line);
    require(line == expectedComment(column.comment), "comment not kept as one line", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::splitPieces(data, size, fuzz::Quoting::Escape);
    const std::string& tableName = pieces[0];
    const std::vector<Column> columns = fuzz::columnsOf(pieces);
    bool needsTime = false;
    for (const Column& c : columns) {
        needsTime = needsTime || goTypeFor(c.dataType) == "time.Time";
    }

    const std::string out = renderModel(tableName, columns);
    require(tool::SanitizeUtf8(out) == out, "output is not valid UTF-8", out);
    std::string_view rest = out;
    require(take(rest, "package models\n"), "no package line", out);
    require(take(rest, "import \"time\"\n") == needsTime, "time import wrong", out);
    require(take(rest, "type "), "no type line", out);
    const std::size_t typeEnd = rest.find(" struct {\n");
    require(typeEnd != std::string_view::npos, "type line not closed", out);
    require(fuzz::go::isExportedIdentifier(rest.substr(0, typeEnd)),
            "type name is no exported Go identifier", out);
    rest.remove_prefix(typeEnd + 10);
    require(!rest.empty() && rest.back() == '}', "file does not end with }", out);
    rest.remove_suffix(1);
    std::unordered_set<std::string> keys;
    for (const Column& column : columns) {
        const std::size_t end = rest.find('\n');
        require(end != std::string_view::npos, "fewer field lines than columns", out);
        checkFieldLine(rest.substr(0, end), column, keys);
        rest.remove_prefix(end + 1);
    }
    require(rest.empty(), "more field lines than columns, or text before }", out);
    return 0;
}
