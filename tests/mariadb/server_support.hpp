#pragma once
// The private MariaDB server of the "mariadb" test fixture, as its env file describes it,
// and a way to run SQL on it as root through the command-line client.
#include <string>
#include <vector>

namespace mariadb {

struct Server {
    std::string port;
    std::string socket;
    std::string user;                 // the test account, with all privileges
    std::string password;             // its password
    std::vector<std::string> client;  // the root client command, word by word
};

// The server named by CP_MARIADB_ENV; throws std::runtime_error when the variable or the
// file is missing (the tests run through CTest, which starts the fixture).
const Server& server();

// Runs statements as root; the rows come back tab-separated, one line each, no header.
// Throws std::runtime_error with the client's message when the client fails.
std::string sql(const std::string& statements);

// A 127.0.0.1 port on which nothing listens (just released by the system).
int closedPort();

}  // namespace mariadb
