/*
 * Keeps each table as one packed string: its name, then for each column the name, the data type
 * and the comment. Names and types go through a shared list where possible, so a repeated one
 * costs only a number; comments are kept inline. No column count is stored, so the end of the
 * string ends the columns, and readers must take the fields in exactly the order they were added.
 * addColumn() extends the last table, so addTable() has to come first.
 */
#include "model/tables.hpp"

namespace model {

namespace {

// At most this many shared texts, each at most this long: names and types that repeat
// are far fewer and shorter, and a catalogue of unique ones stops sharing early.
constexpr std::size_t kMaxShared = 4096;
constexpr std::size_t kLongestShared = 64;

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
void appendNumber(std::string& packed, std::size_t number) {
    do {
        const unsigned char low = number & 0x7F;
        number >>= 7;
        packed += static_cast<char>(number != 0 ? (low | 0x80) : low);
    } while (number != 0);
}

std::size_t readNumber(std::string_view packed, std::size_t& pos) {
    std::size_t number = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(packed[pos++]);
        number |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return number;
        }
    }
}

// A text kept in the table itself: its length (lowest bit 0), then its bytes.
void appendField(std::string& packed, std::string_view text) {
    appendNumber(packed, text.size() << 1);
    packed += text;
}

std::string_view readInline(std::string_view packed, std::size_t& pos, std::size_t number) {
    const std::size_t length = number >> 1;
    const std::string_view text = packed.substr(pos, length);
    pos += length;
    return text;
}

std::string_view readField(std::string_view packed, std::size_t& pos) {
    // pos goes by reference, so readInline() sees it past the number whatever the order of
    // evaluation.
    return readInline(packed, pos, readNumber(packed, pos));
}

}  // namespace

Catalogue::Catalogue(std::initializer_list<Table> tables) {
    for (const Table& table : tables) {
        push_back(table);
    }
}

void Catalogue::push_back(const Table& table) {
    addTable(table.name);
    for (const Column& c : table.columns) {
        addColumn(c.name, c.dataType, c.comment);
    }
}

void Catalogue::addTable(std::string_view name) {
    if (!tables_.empty()) {
        tables_.back().shrink_to_fit();  // the finished table keeps no spare room
    }
    appendField(tables_.emplace_back(), name);
}

void Catalogue::addColumn(std::string_view name, std::string_view dataType,
                          std::string_view comment) {
    std::string& packed = tables_.back();
    appendShared(packed, name);
    appendShared(packed, dataType);
    appendField(packed, comment);
}

std::optional<std::uint32_t> Catalogue::sharedNumber(std::string_view text) {
    if (text.size() > kLongestShared) {
        return std::nullopt;
    }
    // Looked up before the limit is checked, so a full list still serves the texts it holds.
    if (const auto found = sharedNumbers_.find(text); found != sharedNumbers_.end()) {
        return found->second;
    }
    if (sharedTexts_.size() == kMaxShared) {
        return std::nullopt;
    }
    const auto number = static_cast<std::uint32_t>(sharedTexts_.size());
    sharedNumbers_.emplace(std::string(text), number);
    sharedTexts_.emplace_back(text);
    return number;
}

void Catalogue::appendShared(std::string& packed, std::string_view text) {
    if (const std::optional<std::uint32_t> number = sharedNumber(text)) {
        // The lowest bit tells the two forms apart: shared text 5 is written as 11, while an
        // inline text of 5 bytes begins with 10.
        appendNumber(packed, (std::size_t{*number} << 1) | 1);
    } else {
        appendField(packed, text);
    }
}

std::string_view Catalogue::readShared(std::string_view packed, std::size_t& pos) const {
    const std::size_t number = readNumber(packed, pos);
    if ((number & 1) != 0) {
        return sharedTexts_[number >> 1];
    }
    return readInline(packed, pos, number);
}

// Compares the unpacked tables, since the same text can have another number in a catalogue filled
// in another order.
bool operator==(const Catalogue& a, const Catalogue& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.unpacked(i) != b.unpacked(i)) {
            return false;
        }
    }
    return true;
}

std::string_view Catalogue::name(std::size_t i) const {
    std::size_t pos = 0;
    return readField(tables_[i], pos);
}

Table Catalogue::unpacked(std::size_t i) const {
    Table table;
    unpack(i, table);
    return table;
}

// Overwrites the given table in place so that its strings and columns can be reused from one call
// to the next. After a table of five columns, one of three fills the first three and the last
// resize() drops the other two.
void Catalogue::unpack(std::size_t i, Table& table) const {
    const std::string_view packed = tables_[i];
    std::size_t pos = 0;
    table.name.assign(readField(packed, pos));
    std::size_t n = 0;
    for (; pos < packed.size(); ++n) {
        if (n == table.columns.size()) {
            table.columns.emplace_back();
        }
        Column& c = table.columns[n];
        c.name.assign(readShared(packed, pos));
        c.dataType.assign(readShared(packed, pos));
        c.comment.assign(readField(packed, pos));
    }
    table.columns.resize(n);
}

}  // namespace model
