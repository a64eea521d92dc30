#pragma once
// A small database access layer: drivers registered by name before main runs, a handle
// that connects on its first prepare, prepared statements with text arguments, and
// result sets read row by row. Failures come back as nullptr / false; the caller decides
// what to print.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sqldb {

// One row: a value per column, nullopt for SQL NULL.
using Row = std::vector<std::optional<std::string>>;

class Rows {
  public:
    virtual ~Rows() = default;
    // Moves to the next row; false at the end or after a read error, and the set is then
    // closed and its connection free again.
    virtual bool Next() = 0;
    // The current row, valid after Next() gave true.
    virtual const Row& Current() const = 0;
    // True when the rows ended with a read error rather than at their end.
    virtual bool Failed() const = 0;
    // Closing twice, or after Next() gave false, does nothing more.
    virtual void Close() = 0;
};

class Statement {
  public:
    virtual ~Statement() = default;
    // Runs the statement with one string parameter per "?", in order; nullptr on failure
    // (also when the number of arguments differs from the number of parameters).
    virtual std::unique_ptr<Rows> Execute(const std::vector<std::string>& arguments) = 0;
    // Closes the statement on the server once no open result set uses it. Destroying a
    // statement that was not closed closes it the same way.
    virtual void Close() = 0;
};

class Handle {
  public:
    virtual ~Handle() = default;
    // Prepares a statement; the first call makes the connection. nullptr on failure. A
    // connection that could not be made, or broke, is not made again: later calls fail too.
    virtual std::unique_ptr<Statement> Prepare(std::string_view query) = 0;
    // Ends every connection of the handle (COM_QUIT) and closes it; statements and result
    // sets still held become unusable. Destroying a handle closes it the same way.
    virtual void Close() = 0;
};

// Makes a handle for a data source name without connecting.
using Driver = std::function<std::unique_ptr<Handle>(std::string_view dsn)>;

// Makes a driver known under a name; a later registration under the same name replaces it.
// Returns true so that it can initialise a namespace-scope constant before main.
bool Register(std::string name, Driver driver);

// Opens a handle with the named driver; nullptr when no driver has that name.
std::unique_ptr<Handle> Open(std::string_view driverName, std::string_view dsn);

// Replaces the named driver for one scope and puts the old one back after; for tests.
class ScopedDriver {
  public:
    ScopedDriver(std::string name, Driver driver);
    ~ScopedDriver();
    ScopedDriver(const ScopedDriver&) = delete;
    ScopedDriver& operator=(const ScopedDriver&) = delete;

  private:
    std::string name_;
    std::optional<Driver> previous_;
};

}  // namespace sqldb
