/*
 * Loads the fixture's settings from its env file on first use and runs SQL by starting the client
 * command those settings name. The first call to server(), directly or through sql(), does the
 * parsing; later calls share the same constant object. A load that throws leaves nothing stored,
 * so the next call tries again.
 */
#include "mariadb/server_support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/checkout.hpp"

namespace mariadb {
namespace {

std::map<std::string, std::string> readEnvFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the MariaDB fixture's env file " + path);
    }
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first "=", so a value may hold more of them: A="x=1" gives x=1. Lines
        // without one are skipped, and a repeated key keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string value = line.substr(equals + 1);
        // The size check keeps a lone quote from counting as both ends of a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        values[line.substr(0, equals)] = value;
    }
    return values;
}

Server load() {
    const char* path = std::getenv("CP_MARIADB_ENV");
    if (path == nullptr || *path == '\0') {
        throw std::runtime_error("CP_MARIADB_ENV is not set: run these tests through ctest");
    }
    auto values = readEnvFile(path);
    // A key absent from the file reads as an empty string here; only the port and the client
    // command are required below.
    Server server{values["MARIADB_PORT"],
                  values["MARIADB_SOCKET"],
                  values["MARIADB_USER"],
                  values["MARIADB_PASSWORD"],
                  {}};
    // Splits at whitespace only; quotes inside the value do not group words.
    std::istringstream words(values["MARIADB_CLIENT"]);
    for (std::string word; words >> word;) {
        server.client.push_back(word);
    }
    if (server.port.empty() || server.client.empty()) {
        throw std::runtime_error(std::string("incomplete MariaDB env file ") + path);
    }
    return server;
}

}  // namespace

const Server& server() {
    static const Server loaded = load();
    return loaded;
}

std::string sql(const std::string& statements) {
    // A copy, so the shared command stays as loaded. load() refuses an empty command, so args[0]
    // exists.
    std::vector<std::string> args = server().client;
    args.insert(args.end(), {"--batch", "--skip-column-names", "-e", statements});
    e2e::RunOptions options;
    options.cwd = "/";
    const e2e::Result result = e2e::runProgram(args[0], args, options);
    if (result.status != 0) {
        throw std::runtime_error("mariadb client failed: " + result.err);
    }
    return result.out;
}

int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot find a free port");
    }
    ::close(fd);  // bound, never listening: connecting to it is refused
    return ntohs(address.sin_port);
}

}  // namespace mariadb
