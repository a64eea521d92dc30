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
    // The same into a list kept from table to table, whose strings keep their room: a run
    // over thousands of tables then allocates almost nothing to unpack them.
    void unpack(std::size_t i, std::vector<col>& columns) const;

    friend bool operator==(const Catalogue&, const Catalogue&) = default;

  private:
    // Per table, each field as its length (7 bits a byte, high bit: more follows), then
    // its bytes.
    std::vector<std::string> tables_;
};

// The column query for each table name. Without a database in the settings, the columns
// of one database that holds the table: the first by name, the server's own schemas only
// when no other database has it, so that shop.user and shop_test.user never mix (nor
// mysql.user with either). The ranking works on the rows of the one name, which the
// server finds as cheaply as before; the order is asked for because the information
// schema promises none.
inline constexpr std::string_view kColumnQueryAnyDatabase =
    " SELECT column_name, data_type, column_comment FROM ("
    "SELECT column_name, data_type, column_comment, ORDINAL_POSITION AS position,"
    " DENSE_RANK() OVER (ORDER BY CAST(TABLE_SCHEMA AS BINARY) IN"
    " ('information_schema', 'mysql', 'performance_schema', 'sys'),"
    " CAST(TABLE_SCHEMA AS BINARY)) AS pick"
    " FROM information_schema.COLUMNS WHERE TABLE_NAME = ?) AS found"
    " WHERE pick = 1 ORDER BY position ";
// With a database in the settings, only its table: a name also present elsewhere (the
// server's own mysql.user, say) must not add its columns. The server names the database
// the connection uses itself; a name sent as a parameter would be read in the character
// set of SET NAMES, not in the one the handshake used to choose the database.
inline constexpr std::string_view kColumnQueryOneDatabase =
    " SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? AND TABLE_SCHEMA = DATABASE()"
    " ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

// Reads the settings file, connects once and reads the columns of every named table.
// After a failure (reported with one line) the catalogue is empty.
Catalogue link(const std::string& table);
