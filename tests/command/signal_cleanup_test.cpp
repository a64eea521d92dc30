// A signal that ends the run while a file is being written: the handler removes the file
// in flight and the process ends by that same signal. Each case runs in a child process,
// which installs the handlers as main does and writes through the real file utilities.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "create_project/progress.hpp"
#include "create_project/signal_cleanup.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"
#include "tool/files.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/write_seams.hpp"

namespace {

// How a child ended: "signal N", "status N".
std::string ending(int status) {
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(WEXITSTATUS(status));
}

// Runs write in a child process with the handlers installed on a record and a progress line
// of its own, as main does, and without core files (SIGQUIT and SIGXFSZ would leave one);
// how the child ended. The child's status is 0 when the write succeeded, 1 when it failed.
// A signal given as ignored is ignored before, as one the starting process ignores. Given a
// progressFd, the line stands there, as on a terminal, when the write begins.
std::string endingOf(const std::function<bool(tool::InFlightFile&)>& write, int ignored = 0,
                     int progressFd = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (ignored != 0) {
            ::signal(ignored, SIG_IGN);
        }
        tool::InFlightFile inFlight;
        // A clock that moves a second at each look: the line shows at once.
        create_project::ProgressLine progress(progressFd, progressFd >= 0, [n = 0]() mutable {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(n++));
        });
        const create_project::SignalCleanup cleanup(inFlight, progress);
        progress.filesWritten(1, 2);
        ::_exit(write(inFlight) ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ending(status);
}

// Seams of a real run on inFlight whose link runs atLink first, then links (or, with
// refused set, fails as on a file system without hard links).
tool::WriteSeams seamsOn(tool::InFlightFile& inFlight, std::function<void()> atLink,
                         bool refused = false) {
    tool::WriteSeams seams = tool::SystemWriteSeams(".signal-test-", &inFlight);
    seams.link = [atLink = std::move(atLink), refused](const char* from, const char* to) {
        atLink();
        if (refused) {
            errno = EPERM;
            return -1;
        }
        return ::link(from, to);
    };
    return seams;
}

// Every ending signal, arriving while a new file's temporary one waits to be linked into
// place: the temporary file is removed and the process ends by the signal.
TEST(SignalCleanup, EachEndingSignalRemovesTheFileInFlightAndEndsTheProcessByIt) {
    for (const int signal : create_project::kEndingSignals) {
        SCOPED_TRACE(::strsignal(signal));
        const support::ScratchDir dir("cp-signals");
        const std::string ended = endingOf([&](tool::InFlightFile& inFlight) {
            return tool::WriteNewFile(dir.at("main.go"), "package main\n",
                                      seamsOn(inFlight, [signal] { ::raise(signal); }))
                .has_value();
        });
        EXPECT_EQ(ended, "signal " + std::to_string(signal));
        EXPECT_EQ(support::listTree(dir.path()), std::vector<std::string>{});
    }
}

// A progress line on the terminal when a signal ends the run is taken away first, so the
// shell's prompt does not follow it on its row.
TEST(SignalCleanup, AShownProgressLineIsTakenAway) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const support::ScratchDir dir("cp-signals");
    const std::string ended = endingOf(
        [&](tool::InFlightFile& inFlight) {
            return tool::WriteNewFile(dir.at("main.go"), "package main\n",
                                      seamsOn(inFlight, [] { ::raise(SIGINT); }))
                .has_value();
        },
        0, pipe[1]);
    ::close(pipe[1]);
    std::string terminal;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        terminal.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    EXPECT_EQ(ended, "signal " + std::to_string(SIGINT));
    EXPECT_EQ(terminal, "\rcreate_project: 1/2 files written\x1b[K\r\x1b[K");
    EXPECT_EQ(support::listTree(dir.path()), std::vector<std::string>{});
}

// A signal that the starting process ignores (as nohup does SIGHUP) stays ignored: the
// write goes on to its end.
TEST(SignalCleanup, IgnoredSignalStaysIgnored) {
    const support::ScratchDir dir("cp-signals");
    const std::string ended = endingOf(
        [&](tool::InFlightFile& inFlight) {
            return tool::WriteNewFile(dir.at("main.go"), "package main\n",
                                      seamsOn(inFlight, [] { ::raise(SIGHUP); }))
                .has_value();
        },
        SIGHUP);
    EXPECT_EQ(ended, "status 0");
    EXPECT_EQ(support::listTree(dir.path()), std::vector<std::string>{"main.go"});
}

// A real signal in the middle of a write: SIGXFSZ, which the system sends when a write
// passes the file-size limit (set here as the write begins). Whichever file is in flight,
// the temporary one of a rewrite or the new file itself where links are refused, it is
// removed; an old file keeps its text.
TEST(SignalCleanup, FileSizeLimitInTheMiddleOfAWriteLeavesNoPart) {
    const auto limitFileSize = [] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const std::string big(1 << 20, 'x');
    const struct {
        const char* name;
        std::function<bool(const std::string& path, tool::InFlightFile&)> write;
        std::vector<std::string> left;
    } cases[] = {
        {"rewrite",
         [&](const std::string& path, tool::InFlightFile& inFlight) {
             limitFileSize();
             return tool::WriteFile(path, big, seamsOn(inFlight, [] {})).has_value();
         },
         {"model"}},
        {"new file without hard links",
         [&](const std::string& path, tool::InFlightFile& inFlight) {
             return tool::WriteNewFile(path, big, seamsOn(inFlight, limitFileSize, true))
                 .has_value();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::ScratchDir dir("cp-signals");
        const std::string path = c.left.empty() ? dir.at("main.go") : dir.at("model");
        if (!c.left.empty()) {
            support::writeFile(path, "old");
        }
        EXPECT_EQ(endingOf([&](tool::InFlightFile& inFlight) { return c.write(path, inFlight); }),
                  "signal " + std::to_string(SIGXFSZ));
        EXPECT_EQ(support::listTree(dir.path()), c.left);
        if (!c.left.empty()) {
            EXPECT_EQ(support::readFile(path), "old");
        }
    }
}

}  // namespace
