/*
 * Sets up the conditions the fault tests need and judges how a run ended: a run without root's
 * privileges, FIFOs and sockets that can block a reader, a database server that may be killed, and
 * a connection cut at a chosen packet. The objects acquire their resource in the constructor and
 * release it in the destructor. The proxy does its work on a thread of its own, which shares
 * atomic flags and a byte counter with the test. The test connects to the proxy's port, runs the
 * command, then asks whether the cut was made and what the client sent after it.
 */
#include "faults/faults_support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/loopback.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;

std::string fixtureScript() {
    return std::string(CP_TEST_SOURCE_DIR) + "/mariadb/fixture";
}

// Protocol packets: a 3-byte little-endian payload length, a sequence number, the payload.
constexpr std::size_t kHeader = 4;
constexpr unsigned char kComStmtPrepare = 0x16;
constexpr unsigned char kComStmtExecute = 0x17;

// The length of the first whole packet in buf, or 0 when it is not complete yet.
std::size_t wholePacket(const std::string& buf) {
    // Zero can't be mistaken for a length, since even a packet with an empty payload counts its 4
    // header bytes. With the header 05 00 00 00 the result is 9 once 9 bytes have arrived, and 0
    // before that.
    if (buf.size() < kHeader) {
        return 0;
    }
    // The cast keeps bytes from 0x80 up positive; a signed char would spread its sign bit over the
    // whole length.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(buf[i]); };
    const std::size_t length = b(0) | (b(1) << 8) | (b(2) << 16);
    return buf.size() >= kHeader + length ? kHeader + length : 0;
}

// Sends all of data, going on after partial sends and interrupted calls; false means the peer
// can't take more. MSG_NOSIGNAL turns a closed peer into an error return, where SIGPIPE would end
// the whole test process.
bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> unprivilegedPrefix() {
    if (::geteuid() != 0) {
        // An empty list differs from nullopt: it means that the command can be run directly.
        return std::vector<std::string>{};
    }
    if (::access("/usr/bin/setpriv", X_OK) == 0) {
        return std::vector<std::string>{"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                        "--clear-groups"};
    }
    if (::access("/usr/sbin/runuser", X_OK) == 0) {
        return std::vector<std::string>{"/usr/sbin/runuser", "-u", "nobody", "--"};
    }
    return std::nullopt;
}

void openToOthers(const e2e::Checkout& checkout) {
    // This replaces the mode with 0755 on the scratch directory itself and does not descend into
    // it.
    fs::permissions(checkout.scratch(), fs::perms::owner_all | fs::perms::group_exec |
                                            fs::perms::others_exec | fs::perms::group_read |
                                            fs::perms::others_read);
}

e2e::Result runUnprivileged(const std::vector<std::string>& prefix, const e2e::Checkout& checkout,
                            const std::vector<std::string>& args) {
    openToOthers(checkout);
    std::vector<std::string> argv = prefix;
    argv.push_back(checkout.binary());
    argv.insert(argv.end(), args.begin(), args.end());
    e2e::RunOptions options;
    options.cwd = checkout.commandDir();
    // The first word is the program to start: the tool from prefix, or the checkout's own binary
    // when prefix is empty.
    return e2e::runProgram(argv.front(), argv, options);
}

void makeReadOnly(const std::string& dir) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}

HeldFifo::HeldFifo(const std::string& path, std::string_view waiting) {
    // Read-write never waits for the other end, and keeps the FIFO open at both.
    if (::mkfifo(path.c_str(), 0666) != 0 ||
        (fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0 ||
        ::write(fd_, waiting.data(), waiting.size()) != static_cast<ssize_t>(waiting.size())) {
        // An existing path ends up here too, as mkfifo refuses it. So does a waiting text that the
        // pipe can't take in one write, because the descriptor is non-blocking.
        throw std::runtime_error("cannot make a FIFO at " + path);
    }
}

HeldFifo::~HeldFifo() {
    ::close(fd_);
}

std::string HeldFifo::takeWaiting() const {
    std::string taken;
    char buffer[4096];
    // The loop ends when the FIFO is empty: the non-blocking read then fails instead of waiting
    // for a writer. What was taken is gone from the FIFO, so a second call returns just what came
    // in between.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
        taken.append(buffer, static_cast<std::size_t>(n));
    }
    return taken;
}

BoundSocket::BoundSocket(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equality is refused as well, to leave room for the terminating zero. That zero comes from
    // the zeroed addr, since copy writes none.
    if (path.size() >= sizeof addr.sun_path) {
        throw std::runtime_error("socket path too long: " + path);
    }
    path.copy(addr.sun_path, path.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 1) != 0) {
        throw std::runtime_error("cannot listen on a socket at " + path);
    }
}

BoundSocket::~BoundSocket() {
    ::close(fd_);
}

// A failed start does not throw here; it leaves started_ false and the script's output in
// startLog_, for the test to report. server_ is filled in just after a successful start.
PrivateServer::PrivateServer() : dir_("cp-faults-server") {
    e2e::RunOptions options;
    options.timeout = std::chrono::seconds(240);
    // The fixture's watchdog ends the server when this test process is gone.
    options.env["CP_MARIADB_WATCH_PID"] = std::to_string(::getpid());
    options.env["CP_MARIADB_LIFETIME"] = "600";
    const e2e::Result r =
        e2e::runProgram(fixtureScript(), {fixtureScript(), "start", dir_.at("db")}, options);
    startLog_ = r.out + r.err;
    started_ = r.status == 0;
    if (started_) {
        server_ = support::readMariaDbEnv(dir_.at("db/env"));
    }
}

PrivateServer::~PrivateServer() {
    e2e::RunOptions options;
    options.timeout = std::chrono::seconds(120);
    // Stop runs even after a failed start, which may have left something behind. It has to happen
    // in this body, as dir_ is destroyed right after it.
    e2e::runProgram(fixtureScript(), {fixtureScript(), "stop", dir_.at("db")}, options);
}

int PrivateServer::pid() const {
    const std::optional<std::string> text = support::readFile(dir_.at("db/mariadbd.pid"));
    // Text that doesn't begin with a number also gives 0.
    return text ? std::atoi(text->c_str()) : 0;
}

std::string PrivateServer::errorLogTail() const {
    constexpr std::size_t kTail = 2000;
    const std::optional<std::string> text = support::readFile(dir_.at("db/mariadbd.err"));
    if (!text) {
        return "(no server error log)";
    }
    return text->size() <= kTail ? *text : "..." + text->substr(text->size() - kTail);
}

// The socket is listening before the constructor returns, so a client may connect to port() at
// once. The thread starts last because serve uses the listener and the settings stored before it.
CuttingProxy::CuttingProxy(const std::string& serverPort, Cut cut, int statement, int rows)
    : cut_(cut), statement_(statement), rows_(rows) {
    const support::LoopbackSocket listening = support::listenOnLoopback(4);
    listener_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread(&CuttingProxy::serve, this, std::atoi(serverPort.c_str()));
}

CuttingProxy::~CuttingProxy() {
    // The waits in serve and drainClient last at most 100 ms at a time, so the thread soon sees
    // the flag. The listener is closed after the join, as the thread may still be polling it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::optional<std::size_t> CuttingProxy::sentAfterCut() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // clientClosed_ is set in drainClient after the last addition to the counter, so the count
    // read below is final. Without a cut the flag stays false, and the call waits its full 10 s
    // before giving nullopt.
    while (!clientClosed_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return clientClosed_ ? std::optional<std::size_t>(sentAfterCut_) : std::nullopt;
}

void CuttingProxy::drainClient(int client, const std::function<int()>& millisecondsLeft) {
    while (!stop_ && millisecondsLeft() > 0) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, std::min(millisecondsLeft(), 100)) <= 0) {
            continue;
        }
        char chunk[65536];
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        // An error such as a reset counts as the client's end, just like an orderly close. Running
        // out of time leaves the flag unset.
        if (n <= 0) {
            clientClosed_ = true;
            return;
        }
        sentAfterCut_ += static_cast<std::size_t>(n);
    }
}

void CuttingProxy::serve(int serverPort) {
    // One deadline, counted from the thread's start, covers waiting for the client, passing
    // packets and draining.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto left = [&] {
        return static_cast<int>(
            std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count()));
    };
    int client = -1;
    while (client < 0 && !stop_ && left() > 0) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, std::min(left(), 100)) > 0) {
            client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
    }
    if (client < 0) {
        return;
    }
    const int server = support::connectToLoopback(static_cast<std::uint16_t>(serverPort));
    if (server < 0) {
        ::close(client);
        return;
    }
    std::string fromClient, fromServer;
    int prepares = 0, executes = 0;
    bool inAnswer = false;  // reading the answer to the execute where the cut lies
    int answerPackets = 0, rowsPassed = 0;
    bool open = true;
    bool cut = false;
    // Ends the passing of packets. Shutting down just the sending side towards the client leaves
    // its other direction readable, which drainClient relies on; in a stall the client's socket is
    // left untouched, so the client keeps waiting.
    const auto cutHere = [&] {
        cutMade_ = true;  // first: the client may finish, and the test ask, right after
        ::shutdown(server, SHUT_RDWR);
        if (cut_ != Cut::StallInRows) {
            ::shutdown(client, SHUT_WR);  // the client reads the end of the connection
        }
        open = false;
        cut = true;
    };
    while (open && !stop_ && left() > 0) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, std::min(left(), 100)) <= 0) {
            continue;
        }
        for (int side = 0; side < 2 && open; ++side) {
            if (fds[side].revents == 0) {
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::recv(fds[side].fd, chunk, sizeof chunk, 0);
            if (n <= 0) {  // one side went away: so does the other
                open = false;
                break;
            }
            std::string& buf = side == 0 ? fromClient : fromServer;
            buf.append(chunk, static_cast<std::size_t>(n));
            // One recv may bring several packets or a part of one: whole ones are handled in turn,
            // and a rest stays in buf for the next recv. packet is a view into buf, so it must be
            // used before the erase.
            for (std::size_t len; open && (len = wholePacket(buf)) > 0; buf.erase(0, len)) {
                const std::string_view packet(buf.data(), len);
                // An empty payload gets 0xFF, which matches none of the values tested below.
                const auto first =
                    len > kHeader ? static_cast<unsigned char>(packet[kHeader]) : 0xFF;
                if (side == 0) {
                    const bool command = packet[3] == 0;  // sequence 0 starts a command
                    if (command && first == kComStmtPrepare && ++prepares == statement_ &&
                        cut_ == Cut::AtPrepare) {
                        cutHere();
                        // The break skips the loop's own erase, and a prepare left in the buffer
                        // would be counted as sent after the cut.
                        buf.erase(0, len);  // what follows it came after the cut
                        break;
                    }
                    if (command && first == kComStmtExecute && ++executes == statement_ &&
                        cut_ != Cut::AtPrepare) {
                        // The execute itself is still passed on below; the cut comes in the
                        // server's answer to it.
                        inAnswer = true;
                    }
                } else if (inAnswer) {
                    // After the column count and definitions, binary rows begin with 0x00.
                    if (answerPackets++ > 0 && first == 0x00 && rowsPassed++ == rows_) {
                        // With rows_ 2, the first two rows find rowsPassed at 0 and 1 and go
                        // through; the third finds 2 and is held back. With rows_ 0 the first row
                        // is already held back.
                        cutHere();
                        break;
                    }
                    // An end packet has a payload under 9 bytes; a longer one starting with 0xFE
                    // is data. The one that closes the column definitions comes while rowsPassed
                    // is still 0, so it doesn't end the answer.
                    if (first == 0xFE && len < kHeader + 9 && rowsPassed > 0) {
                        inAnswer = false;  // the end of the rows came before the cut
                    }
                }
                if (!sendAll(side == 0 ? server : client, packet)) {
                    open = false;
                }
            }
        }
    }
    if (cut) {
        sentAfterCut_ += fromClient.size();  // sent after the cut, or never whole before it
        drainClient(client, left);
    }
    ::close(client);
    ::close(server);
}

std::string firstLine(const std::string& text) {
    // Without a newline, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

std::string shown(const std::string& text) {
    constexpr std::size_t kShown = 400;
    return text.size() <= kShown
               ? text
               : text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

void expectPanic(const e2e::Result& r, const std::string& errorText, const std::string& out) {
    EXPECT_FALSE(r.timedOut);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts in full, as EXPECT_EQ
    // would; shown limits what is printed.
    EXPECT_TRUE(r.out == out) << shown(r.out);
    EXPECT_TRUE(firstLine(r.err) == "panic: " + errorText) << shown(r.err);
    EXPECT_EQ(r.status, 2) << shown(r.err);
}

}  // namespace faults
