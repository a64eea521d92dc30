#pragma once
// Shared pieces of the fault tests: the MariaDB servers they talk to, paths that would make
// the command wait, and a loopback proxy that breaks the connection at a chosen point of
// the conversation.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/scratch_dir.hpp"
#include "support/settings_json.hpp"

namespace faults {

// True in a build with AddressSanitizer: slower, and no address-space limit can be set.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The words that run a program as an unprivileged user: none when this process is not
// root, setpriv or runuser as "nobody" when it is; nullopt when root cannot drop privileges.
std::optional<std::vector<std::string>> unprivilegedPrefix();

// Lets "nobody" reach the checkout's command and settings (search and read, no writes).
void openToOthers(const e2e::Checkout& checkout);

// The command of checkout run with args, in its command directory, by the user that
// prefix (from unprivilegedPrefix) runs it as; the checkout is opened to others first.
e2e::Result runUnprivileged(const std::vector<std::string>& prefix, const e2e::Checkout& checkout,
                            const std::vector<std::string>& args);

// A directory everyone may list and enter and only its owner's privileges could change:
// to an unprivileged user, a model directory that takes no new file.
void makeReadOnly(const std::string& dir);

// A FIFO made at path and held open at both ends by this process, with bytes waiting in it;
// what is still waiting can be taken back, to see that no one read or wrote it.
class HeldFifo {
  public:
    HeldFifo(const std::string& path, std::string_view waiting);
    ~HeldFifo();
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;
    std::string takeWaiting() const;

  private:
    int fd_ = -1;
};

// A listening Unix-domain socket bound at path.
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

  private:
    int fd_ = -1;
};

// A test suite on the shared server whose tables the SQL text Schema loads, once per test
// process (CTest runs the tests in parallel, so Schema never drops anything). A test
// is skipped outside CTest, and fails when its tables could not be loaded.
template <const std::string& Schema>
class SharedServerSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = support::fixtureMariaDb();
        if (server_) {
            schema_ = support::runSql(*server_, Schema);
        }
    }
    void SetUp() override {
        if (!server_) {
            GTEST_SKIP() << "CP_MARIADB_ENV is not set: run through CTest (fixture mariadb)";
        }
        ASSERT_EQ(schema_.status, 0) << schema_.err;
    }
    // True when SetUp skipped the test or failed it, so that a suite's own SetUp stops.
    bool notReady() const { return IsSkipped() || HasFatalFailure(); }

    static inline std::optional<support::MariaDb> server_;
    static inline e2e::Result schema_;
};

// The same, each test with a checkout of its own whose settings name the test account
// and Database on the shared server.
template <const std::string& Schema, const std::string& Database>
class CheckoutSuite : public SharedServerSuite<Schema> {
  protected:
    void SetUp() override {
        SharedServerSuite<Schema>::SetUp();
        if (!this->notReady()) {
            support::writeAccountSettings(co_, *this->server_, Database);
        }
    }

    e2e::Checkout co_;
};

// A private server of a test's own (tests/mariadb/fixture in a temporary directory), for
// tests that kill it. Stopped and removed with the object.
class PrivateServer {
  public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool started() const { return started_; }
    const std::string& startLog() const { return startLog_; }
    const support::MariaDb& server() const { return server_; }
    // The mariadbd process id, from its pid file; 0 when unknown.
    int pid() const;
    // The end of the server's error log, for a failure message: why it refused or ended.
    std::string errorLogTail() const;

  private:
    support::ScratchDir dir_;
    std::string startLog_;
    bool started_ = false;
    support::MariaDb server_;
};

// Where the proxy breaks the connection, counting the client's statements from 1, and how.
enum class Cut {
    AtPrepare,    // instead of passing on the client's n-th COM_STMT_PREPARE
    InRows,       // after passing on `rows` rows of the answer to the n-th COM_STMT_EXECUTE
    StallInRows,  // there too, but the connection stays open and nothing more comes
};

// A loopback TCP proxy for one client connection to the server at 127.0.0.1:serverPort.
// It passes whole protocol packets both ways. At a drop it ends the server's side and the
// client's receiving side, as a server that dies there would; at a stall it passes
// nothing more, as a server that stops there would. Either way it reads on what the client
// still sends, until the client closes its end. Gives up after 60 s without a client.
class CuttingProxy {
  public:
    CuttingProxy(const std::string& serverPort, Cut cut, int statement, int rows = 0);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    std::string port() const { return std::to_string(port_); }
    // True once the connection was broken at the cut (the run got that far).
    bool cutMade() const { return cutMade_; }
    // The bytes the client sent after the cut, once it has closed its end (waiting up to
    // 10 s for that); nullopt when it has not.
    std::optional<std::size_t> sentAfterCut() const;

  private:
    void serve(int serverPort);
    // After the cut: what the client still sends, until it closes its end or the time is up.
    void drainClient(int client, const std::function<int()>& millisecondsLeft);

    Cut cut_;
    int statement_;
    int rows_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> cutMade_{false};
    std::atomic<std::size_t> sentAfterCut_{0};
    std::atomic<bool> clientClosed_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The first line of a text: of standard error, the one that carries the error text.
std::string firstLine(const std::string& text);

// A text cut short for a failure message: some of the paths in these tests are 120 KB long.
std::string shown(const std::string& text);

// The unrecoverable-error form: not killed, exactly out on standard output (the start line
// and whatever was printed before the error), "panic: " and errorText as the first line of
// standard error, status 2.
void expectPanic(const e2e::Result& r, const std::string& errorText,
                 const std::string& out = support::kStart);

}  // namespace faults
