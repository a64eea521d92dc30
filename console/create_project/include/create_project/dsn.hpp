#pragma once
// The data source name: formed from the settings and read back once, with the reading
// rules of the Go driver the settings were written for, quirks included.
#include <string>
#include <string_view>

#include "sqldb/db.hpp"
#include "create_project/settings.hpp"
#include "tool/expected.hpp"

namespace create_project {

// "user:password@tcp(host)/db?charset=cs", the settings inserted unchanged.
std::string formDsn(const Settings& settings);

// The pieces of a data source name as its reader takes them apart, still as text.
struct DataSource {
    std::string user;
    std::string password;
    std::string network;  // "tcp" for every name the command forms; other values fail later
    std::string host;     // without brackets
    // As written after the last ":" of a "host:port" address, "3306" when the address has no
    // such form. It may be empty ("host:") or no number at all, which forming an endpoint
    // refuses rather than let a client library choose a port.
    std::string port;
    std::string dbName;   // empty: no default database
    std::string charset;  // the decoded charset parameter, "" when absent

    friend bool operator==(const DataSource&, const DataSource&) = default;
};

// Reads a data source name; an error saying why when its form is rejected (also a text
// without "/"). No error text holds any piece of the name, so none shows the password.
tool::Expected<DataSource> parseDsn(std::string_view dsn);

// The endpoint a data source name names: read, then checked once (network tcp, a port from 1
// to 65535) with its character sets split at ","; an error saying why otherwise.
tool::Expected<sqldb::Endpoint> endpointOf(std::string_view dsn);

// The endpoint the settings name: their data source name formed and read back.
tool::Expected<sqldb::Endpoint> endpointFor(const Settings& settings);

}  // namespace create_project
