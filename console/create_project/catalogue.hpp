#pragma once
// The column catalogue read from the server's information schema.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct col {
    std::string colName;
    std::string dataType;
    std::string colComment;

    friend bool operator==(const col&, const col&) = default;
};

// One list of columns per table name, in the order of the names. Thousands of tables of
// short texts are held packed, one string per table, rather than as three strings per
// column: a table's list is unpacked only while its model is written.
class Catalogue {
  public:
    Catalogue() = default;
    Catalogue(std::initializer_list<std::vector<col>> tables);

    // Appends a table's list, possibly empty.
    void push_back(const std::vector<col>& columns);
    // Appends an empty list; addColumn then extends it.
    void addTable();
    // Appends a column to the last list.
    void addColumn(std::string_view colName, std::string_view dataType,
                   std::string_view colComment);

    std::size_t size() const { return tables_.size(); }
    bool empty() const { return tables_.empty(); }
    // The list of table i, unpacked.
    std::vector<col> operator[](std::size_t i) const;

    friend bool operator==(const Catalogue&, const Catalogue&) = default;

  private:
    // Per table, each field as its length (7 bits a byte, high bit: more follows), then
    // its bytes.
    std::vector<std::string> tables_;
};

// Splits a table list at every ",": n commas give n + 1 names, nothing trimmed or dropped.
std::vector<std::string> splitTableList(std::string_view table);

// Reads the settings file, connects once and reads the columns of every named table.
// After a failure (reported with one line) the catalogue is empty.
Catalogue link(const std::string& table);
