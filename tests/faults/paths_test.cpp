// Paths that would make the command wait for another process or grow without bound: a
// FIFO, a socket or a device at the settings path, a settings file far beyond any real
// one, a -pname of sixty thousand elements, and memory running out. Each run of the real
// binary must end by the command's own message and status within a few seconds (a hang
// fails the test), the memory cases under an address-space limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"
#include "tool/read_file.hpp"

namespace {

using support::kEnd;
using support::kNoOption;
using support::kStart;
using support::kTableInfoNotRead;

namespace fs = std::filesystem;
using faults::expectPanic;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// What a run may take: a second is the aim, the rest is room for a loaded CI machine.
constexpr milliseconds kBound = faults::kSanitized ? seconds(30) : seconds(5);

// Settings that pass the reader and are refused at once by the closed port 1 of 127.0.0.1.
const std::string kClosedPortSettings =
    support::SettingsJson().user("u").host("127.0.0.1:1").text();

class HostilePaths : public ::testing::Test {
  protected:
    // Runs the command in the checkout, killed after twice the bound.
    e2e::Result run(const std::vector<std::string>& args,
                    std::optional<std::size_t> addressSpace = std::nullopt) const {
        e2e::RunOptions options;
        options.timeout = std::chrono::duration_cast<seconds>(2 * kBound);
        options.addressSpace = addressSpace;
        const auto started = std::chrono::steady_clock::now();
        e2e::Result r = co_.run(args, options);
        const auto took =
            std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
        EXPECT_FALSE(r.timedOut);
        EXPECT_LT(took, kBound);
        return r;
    }

    // The smallest address space, in whole MiB, in which the command starts and ends
    // (without options); the memory cases give it a limit a little above that.
    std::size_t startupAddressSpace() const {
        std::size_t fails = 0, works = 4096;  // MiB
        while (works - fails > 1) {
            const std::size_t middle = (fails + works) / 2;
            const e2e::Result t = run({}, middle * kMiB);
            if (t.status == 0 && t.out == kStart + kNoOption) {
                works = middle;
            } else {
                fails = middle;
            }
        }
        return works * kMiB;
    }

    std::string settingsPath() const { return support::settingsPath(co_); }

    e2e::Checkout co_;
};

// At the settings path: a FIFO (with or without a process at its other end), a socket, a
// terminal without input, and devices that end or never end. None of them is waited for.
TEST_F(HostilePaths, SettingsPathThatIsNoPlainFile) {
    const std::string config = settingsPath();
    {
        SCOPED_TRACE("a FIFO no one holds");
        ASSERT_EQ(::mkfifo(config.c_str(), 0666), 0);
        expectPanic(run({"-table", "t"}), "open " + config + ": is a named pipe");
        fs::remove(config);
    }
    {
        SCOPED_TRACE("a FIFO held open with settings waiting in it: left unread");
        faults::HeldFifo fifo(config, kClosedPortSettings);
        expectPanic(run({"-table", "t"}), "open " + config + ": is a named pipe");
        EXPECT_EQ(fifo.takeWaiting(), kClosedPortSettings);
        fs::remove(config);
    }
    {
        SCOPED_TRACE("a socket");
        faults::BoundSocket socket(config);
        expectPanic(run({"-table", "t"}), "open " + config + ": is a socket");
        fs::remove(config);
    }
    {
        SCOPED_TRACE("a terminal without input: devices are read without waiting");
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0) {
            fs::create_symlink(::ptsname(terminal), config);
            expectPanic(run({"-table", "t"}),
                        "read " + config + ": resource temporarily unavailable");
            fs::remove(config);
        } else {
            ADD_FAILURE() << "no pseudo-terminal to test with";
        }
        ::close(terminal);
    }
    {
        SCOPED_TRACE("/dev/null: read as an empty file, which sets nothing");
        fs::create_symlink("/dev/null", config);
        const e2e::Result t = run({"-table", "t"});
        EXPECT_EQ(t.out, kStart + kTableInfoNotRead + kEnd);
        EXPECT_EQ(t.status, 1) << t.err;
        fs::remove(config);
    }
}

// A FIFO or a socket where a skeleton file belongs is no file of the project: the run ends
// there, naming the path, and neither is opened; the files before it are written.
TEST_F(HostilePaths, FifoOrSocketAtASkeletonPathEndsTheRun) {
    const std::string project = co_.commandDir() + "/shop";
    fs::create_directories(project + "/etc");
    const std::string prod = project + "/etc/prod.toml";
    const struct {
        const char* name;
        std::string errorText;
    } cases[] = {
        {"fifo", "open " + prod + ": is a named pipe"},
        {"socket", "open " + prod + ": is a socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<faults::BoundSocket> socket;
        if (std::string_view(c.name) == "fifo") {
            ASSERT_EQ(::mkfifo(prod.c_str(), 0666), 0);
        } else {
            socket.emplace(prod);
        }
        expectPanic(run({"-pname", "shop"}), c.errorText);
        EXPECT_TRUE(fs::exists(project + "/etc/dev.toml"));
        EXPECT_FALSE(fs::exists(project + "/main.go"));
        fs::remove(prod);
        fs::remove(project + "/etc/dev.toml");
    }
}

// A settings file that never ends or is far too large is refused at the read limit, in
// bounded memory: under an address-space limit that a whole read would pass many times.
TEST_F(HostilePaths, EndlessOrHugeSettingsStayBounded) {
    const std::string config = settingsPath();
    const std::optional<std::size_t> limit =
        faults::kSanitized
            ? std::nullopt
            : std::optional<std::size_t>(startupAddressSpace() + 4 * tool::kReadLimit);
    {
        SCOPED_TRACE("a link to /dev/zero");
        fs::create_symlink("/dev/zero", config);
        expectPanic(run({"-table", "t"}, limit), "read " + config + ": file too large");
        fs::remove(config);
    }
    {
        SCOPED_TRACE("a 3 GiB file");
        support::writeFile(config, kClosedPortSettings);
        fs::resize_file(config, std::uintmax_t{3} << 30);  // sparse: no disk space taken
        expectPanic(run({"-table", "t"}, limit), "read " + config + ": file too large");
        fs::remove(config);
    }
}

// Memory running out is the unrecoverable-error form, never an abort: a settings file
// within the read limit, in an address space too small to hold it.
TEST_F(HostilePaths, OutOfMemoryEndsInThePanicForm) {
    if (faults::kSanitized) {
        GTEST_SKIP() << "AddressSanitizer needs more address space than any limit leaves";
    }
    const std::size_t settingsSize = tool::kReadLimit - kMiB;
    support::writeFile(settingsPath(), "{\"x\":\"" + std::string(settingsSize - 8, 'a') + "\"}");
    const e2e::Result t = run({"-table", "t"}, startupAddressSpace() + 4 * kMiB);
    expectPanic(t, "out of memory");
    EXPECT_NE(t.err.find("\n\tmain\n"), std::string::npos) << t.err;
}

// A -pname of 60 000 elements (120 KB): the directories are made, one by one, up to the
// system's limit on a path; each creation prints the system's error text for the first
// prefix beyond it and the run goes on, until the first skeleton file cannot be opened.
TEST_F(HostilePaths, SixtyThousandElementProjectNameEndsAtTheSystemLimit) {
    std::string name;
    for (int i = 0; i < 60000; ++i) {
        name += i > 0 ? "/a" : "a";
    }
    const std::string project = co_.commandDir() + "/" + name;
    // The first prefix of the project path that the system refuses as too long.
    const std::string tooLong = project.substr(0, project.find('/', PATH_MAX));
    const std::string mkdirFailed = "mkdir " + tooLong + ": file name too long\n";
    const std::optional<std::size_t> limit =
        faults::kSanitized ? std::nullopt
                           : std::optional<std::size_t>(startupAddressSpace() + 16 * kMiB);
    const e2e::Result t = run({"-pname", name}, limit);
    expectPanic(t, "open " + project + "/etc/dev.toml: file name too long",
                kStart + mkdirFailed + mkdirFailed);
    EXPECT_TRUE(fs::is_directory(tooLong.substr(0, tooLong.rfind('/'))));
    // Deeper than the harness's own clean-up can walk: rm works by file descriptors.
    EXPECT_EQ(e2e::runProgram("/bin/rm", {"rm", "-rf", co_.commandDir() + "/a"}).status, 0);
}

}  // namespace
