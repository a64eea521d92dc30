#pragma once
// TCP sockets on 127.0.0.1 at a port the system picks, for the test servers and proxies
// (every network test talks to 127.0.0.1 only).
#include <cstdint>

namespace support {

struct LoopbackSocket {
    int fd = -1;  // the caller's to close
    std::uint16_t port = 0;
};

// A socket bound to 127.0.0.1:0 and the port it got, not listening: connecting to it is
// refused. Throws std::runtime_error when there is none.
LoopbackSocket bindLoopback();

// The same, listening with this backlog.
LoopbackSocket listenOnLoopback(int backlog);

// A socket connected to 127.0.0.1 at this port (the caller's to close), or -1 when the
// connection fails.
int connectToLoopback(std::uint16_t port);

}  // namespace support
