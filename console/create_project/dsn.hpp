#pragma once
// The data source name: formed from the settings and read back once, with the reading
// rules of the Go driver the settings were written for, quirks included.
#include <optional>
#include <string>
#include <string_view>

#include "console/create_project/settings.hpp"

namespace create_project {

// "user:password@tcp(host)/db?charset=cs", the settings inserted unchanged.
std::string formDsn(const Settings& settings);

struct DataSource {
    std::string user;
    std::string password;
    std::string network;  // "tcp" for every name the command forms; other values fail later
    std::string host;     // without brackets
    // As written after the last ":" of a "host:port" address, "3306" when the address has no
    // such form. It may be empty ("host:") or no number at all: the client must refuse what is
    // not a port from 1 to 65535 rather than let its library choose one.
    std::string port;
    std::string dbName;   // empty: no default database
    std::string charset;  // the decoded charset parameter, "" when absent

    friend bool operator==(const DataSource&, const DataSource&) = default;
};

// Reads a data source name; nullopt when its form is rejected (also a text without "/").
std::optional<DataSource> parseDsn(std::string_view dsn);

// The data source the settings name: their name formed and read back; nullopt when the
// reader rejects the name they form.
std::optional<DataSource> dataSourceFor(const Settings& settings);

}  // namespace create_project
