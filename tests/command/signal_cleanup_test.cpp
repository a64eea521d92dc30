// A signal that ends the run while a file is being written: the handler removes the file
// in flight and the process ends by that same signal. Each case runs in a child process,
// which installs the handlers as main does and writes through the real file utilities.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "create_project/progress.hpp"
#include "create_project/signal_cleanup.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/write_file.hpp"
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

// The signals whose default action ends the process, as signal(7) lists them: the standard
// ones, then every real-time one.
std::vector<int> endingSignals() {
    std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                             SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                             SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                             SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        signals.push_back(signal);
    }
    return signals;
}

// The action this process has for the signal, or nullopt when it cannot be read.
std::optional<struct sigaction> actionOf(int signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) != 0) {
        return std::nullopt;
    }
    return action;
}

bool byDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Every ending signal, arriving while a new file's temporary one waits to be linked into
// place: the temporary file is removed and the process ends by the signal. Sent, not
// raised by a fault, SIGSEGV and its like are cleaned up as well. (A signal whose action
// is not the default here, as a sanitizer's SIGSEGV, is not the cleanup's to take.)
TEST(SignalCleanup, EachEndingSignalRemovesTheFileInFlightAndEndsTheProcessByIt) {
    for (const int signal : endingSignals()) {
        SCOPED_TRACE(::strsignal(signal));
        const std::optional<struct sigaction> action = actionOf(signal);
        ASSERT_TRUE(action);
        if (!byDefault(*action)) {
            continue;
        }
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

// Each ending signal gets the handler, with every other one held while it runs, so that a
// second signal cannot cut into the first's cleanup; the signals that do not end the
// process, and those that cannot be caught, keep their actions; all are back afterwards.
TEST(SignalCleanup, EachHandlerHoldsTheOtherEndingSignals) {
    const std::vector<int> ending = endingSignals();
    std::vector<int> handled;
    for (const int signal : ending) {
        const std::optional<struct sigaction> action = actionOf(signal);
        ASSERT_TRUE(action) << ::strsignal(signal);
        if (byDefault(*action)) {
            handled.push_back(signal);
        }
    }
    const std::vector<int> kept{SIGKILL,  SIGSTOP, SIGCHLD, SIGCONT, SIGURG,
                                SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU};
    std::vector<struct sigaction> keptBefore;
    for (const int signal : kept) {
        keptBefore.push_back(actionOf(signal).value());
    }
    tool::InFlightFile inFlight;
    create_project::ProgressLine progress(-1, false, std::chrono::steady_clock::now);
    {
        const create_project::SignalCleanup cleanup(inFlight, progress);
        for (const int signal : handled) {
            SCOPED_TRACE(::strsignal(signal));
            const struct sigaction action = actionOf(signal).value();
            EXPECT_FALSE(byDefault(action));
            for (const int other : ending) {
                if (other != signal &&
                    std::find(handled.begin(), handled.end(), other) != handled.end()) {
                    EXPECT_EQ(::sigismember(&action.sa_mask, other), 1) << ::strsignal(other);
                }
            }
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(actionOf(kept[i]).value().sa_handler, keptBefore[i].sa_handler)
                << ::strsignal(kept[i]);
        }
    }
    for (const int signal : handled) {
        EXPECT_TRUE(byDefault(actionOf(signal).value())) << ::strsignal(signal);
    }
}

// A fault of the process's own instruction ends it by its signal without a cleanup: the
// memory that holds the recorded path may be what went wrong, and a wrong path would
// remove another file. The temporary file stays.
TEST(SignalCleanup, FaultOfTheProcessItselfRemovesNothing) {
    const std::optional<struct sigaction> action = actionOf(SIGSEGV);
    ASSERT_TRUE(action);
    if (!byDefault(*action)) {
        GTEST_SKIP() << "SIGSEGV is handled by another (a sanitizer) in this build";
    }
    const support::ScratchDir dir("cp-signals");
    const std::string ended = endingOf([&](tool::InFlightFile& inFlight) {
        return tool::WriteNewFile(dir.at("main.go"), "package main\n",
                                  seamsOn(inFlight,
                                          [] {
                                              void* page =
                                                  ::mmap(nullptr, 4096, PROT_NONE,
                                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                                              *static_cast<volatile char*>(page) = 1;
                                          }))
            .has_value();
    });
    EXPECT_EQ(ended, "signal " + std::to_string(SIGSEGV));
    const std::vector<std::string> left = support::listTree(dir.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".signal-test-")) << left[0];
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
