/*
 * Makes the IPv4 TCP sockets the test servers, proxies and clients use. Listening builds on
 * binding, and both the binding and the connecting side take their address from one helper. A
 * failed step closes the descriptor first, so a caller owns one only on success; the server side
 * reports failure by throwing, the connecting side by returning -1.
 */
#include "support/loopback.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace support {
namespace {

sockaddr_in loopbackAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

LoopbackSocket bindLoopback() {
    // Close-on-exec keeps the socket out of the programs a test starts, which would otherwise hold
    // the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAddress(0);  // the system picks a free port
    socklen_t size = sizeof address;
    // getsockname overwrites address with the port the system chose, in network byte order, hence
    // the ntohs below.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot bind a socket to 127.0.0.1");
    }
    return {fd, ntohs(address.sin_port)};
}

LoopbackSocket listenOnLoopback(int backlog) {
    const LoopbackSocket bound = bindLoopback();
    if (::listen(bound.fd, backlog) != 0) {
        ::close(bound.fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    return bound;
}

int connectToLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(port);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

}  // namespace support
