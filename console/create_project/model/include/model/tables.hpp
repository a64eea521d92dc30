#pragma once
// The tables a run writes models for, as the column catalogue read them: their names and
// columns. The catalogue fills them; the model rules read them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tool/text_hash.hpp"

namespace model {

// One column as the information schema describes it.
struct Column {
    std::string name;
    std::string dataType;
    std::string comment;

    friend bool operator==(const Column&, const Column&) = default;
};

// A table's name, as given on the command line, and its columns in the server's order.
struct Table {
    std::string name;
    std::vector<Column> columns;

    friend bool operator==(const Table&, const Table&) = default;
};

// The tables in the order of the names. Thousands of tables of short texts are held
// packed, one string per table, rather than as three strings per column: a table is
// unpacked only while its model is written. Column names and data types, which repeat
// from table to table (id, created_at; a few dozen types), are kept once and referred to.
class Catalogue {
  public:
    Catalogue() = default;
    Catalogue(std::initializer_list<Table> tables);

    // Appends a table, possibly without columns.
    void push_back(const Table& table);
    // Appends a table without columns; addColumn then extends it.
    void addTable(std::string_view name);
    // Appends a column to the last table.
    void addColumn(std::string_view name, std::string_view dataType, std::string_view comment);

    std::size_t size() const { return tables_.size(); }
    bool empty() const { return tables_.empty(); }
    // The name of table i, without unpacking its columns.
    std::string_view name(std::size_t i) const;
    // A fresh copy of table i, unpacked: made anew on every call.
    Table unpacked(std::size_t i) const;
    // The same into a table kept from one to the next, whose strings keep their room: a
    // run over thousands of tables then allocates almost nothing to unpack them.
    void unpack(std::size_t i, Table& table) const;

    // The same tables with the same columns, however each was packed.
    friend bool operator==(const Catalogue& a, const Catalogue& b);

  private:
    // The number of a shared text, taking it into the shared ones while there is room;
    // nullopt for a text kept in the table itself.
    std::optional<std::uint32_t> sharedNumber(std::string_view text);
    void appendShared(std::string& packed, std::string_view text);
    std::string_view readShared(std::string_view packed, std::size_t& pos) const;

    // Per table its name, then per column its three fields. A field is a number (7 bits a
    // byte, high bit: more follows) whose lowest bit tells what the rest is: the length
    // of the bytes that follow (0), or the number of a shared text (1, names and types).
    std::vector<std::string> tables_;
    // The shared texts, in the order they were first met, and their numbers. Bounded, so
    // that a catalogue whose names hardly repeat costs little more than one without. Both
    // hold their own copies (a few kilobytes), so a catalogue copies and moves as a value.
    std::unordered_map<std::string, std::uint32_t, tool::TextHash, std::equal_to<>> sharedNumbers_;
    std::vector<std::string> sharedTexts_;
};

}  // namespace model
