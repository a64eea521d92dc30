#pragma once
// A small database access layer: a client handed to whoever reads the database, a handle
// that connects on its first prepare, prepared statements with text arguments, and result
// sets read row by row. A failed call hands back its error: the library's or the server's
// error number and words, for a connection after the address it tried, never the password;
// the caller decides what, if anything, it reports (the command shows them as the cause of
// its failure line).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/expected.hpp"

namespace sqldb {

// Where a client connects and as whom, checked once by whoever forms it: the port is a
// number and the character sets a list, so that no client reads a text again.
struct Endpoint {
    std::string host;        // a host name or address, without brackets
    std::uint16_t port = 0;  // from 1 to 65535
    std::string user;
    std::string password;
    std::string database;  // empty: no default database
    // Tried in order with SET NAMES until the server accepts one; entries may be empty.
    std::vector<std::string> charsets;

    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// One row: a value per column, nullopt for SQL NULL.
using Row = std::vector<std::optional<std::string>>;

// The text of one column of a row; a NULL, or a column the row lacks, gives "".
inline std::string_view fieldText(const Row& row, std::size_t column) {
    if (column < row.size() && row[column]) {
        return *row[column];
    }
    return {};
}

class Rows {
  public:
    virtual ~Rows() = default;
    // Moves to the next row; false at the end or after a read error, and the set is then
    // closed and its connection free again.
    virtual bool Next() = 0;
    // The current row, valid after Next() gave true.
    virtual const Row& Current() const = 0;
    // The read error that ended the rows, in the library's words; nullopt while they last
    // and when they ended at their end.
    virtual std::optional<tool::Error> Failure() const = 0;
    // Closing twice, or after Next() gave false, does nothing more.
    virtual void Close() = 0;
};

class Statement {
  public:
    virtual ~Statement() = default;
    // Runs the statement with one string parameter per "?", in order; an error also when the
    // number of arguments differs from the number of parameters.
    virtual tool::Expected<std::unique_ptr<Rows>> Execute(
        const std::vector<std::string>& arguments) = 0;
    // Closes the statement on the server once no open result set uses it. Destroying a
    // statement that was not closed closes it the same way.
    virtual void Close() = 0;
};

// The server's refusal of a statement: its error number, which tells the kinds apart, and
// its words with the number, as every error of the layer gives them.
struct Refusal {
    unsigned number = 0;
    std::string words;
};

class Handle {
  public:
    virtual ~Handle() = default;
    // Makes the connection, once: the error says what was tried ("connect to <address>:
    // ...") and what went wrong there; later calls give the same answer. Without it, the
    // first Prepare makes the connection.
    virtual tool::Expected<void> Connect() = 0;
    // Prepares a statement, connecting first when no connection was tried yet. A connection
    // that could not be made, or broke, is not made again: later calls fail too.
    virtual tool::Expected<std::unique_ptr<Statement>> Prepare(std::string_view query) = 0;
    // Whether the server would run the statement: it is prepared, never executed, and
    // closed at once. nullopt when the server takes it; its refusal when the server refuses
    // it on a connection that still stands; an error when no answer came (the connection
    // could not be made, broke, or a wait reached its limit). Connects as Prepare does.
    virtual tool::Expected<std::optional<Refusal>> RefusalOf(std::string_view query) = 0;
    // Ends every connection of the handle (COM_QUIT) and closes it; statements and result
    // sets still held become unusable. Destroying a handle closes it the same way.
    virtual void Close() = 0;
};

// What makes handles: the MySQL client in the command, a scripted one in tests.
class Client {
  public:
    virtual ~Client() = default;
    // A handle for the endpoint, not yet connected; an error when the client cannot make
    // one.
    virtual tool::Expected<std::unique_ptr<Handle>> Open(const Endpoint& endpoint) = 0;
};

}  // namespace sqldb
