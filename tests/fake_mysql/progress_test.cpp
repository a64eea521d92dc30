// The real command's progress line, on a pseudo-terminal: a run against a slow server that
// takes a few seconds shows how far it has come on standard error, overwriting itself, and
// takes it away before its end line; with standard error not a terminal nothing of it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "fake_mysql/harness.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"

namespace fake_mysql {
namespace {

using std::chrono::milliseconds;

// Which of the command's streams go to the terminal; the others go to a pipe.
enum class OnTerminal { kError, kBoth, kOutput };

struct TerminalRun {
    std::string terminal;  // what the terminal received
    std::string piped;     // what the other stream wrote, when one was piped
    int status = -1;
};

// Reads fd until its end (a terminal whose every writer is gone reads EIO); false once it
// is done.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    return n < 0 && errno == EINTR;
}

// Runs the command of the checkout with args, as the harness does but with the chosen
// streams on a pseudo-terminal in raw mode (so its bytes arrive as written, no line feed
// turned into a carriage return and a line feed).
// A terminal of columns columns, when not 0; else one whose width cannot be read (0).
TerminalRun RunOnTerminal(const e2e::Checkout& co, const std::vector<std::string>& args,
                          OnTerminal on, unsigned short columns = 0) {
    int master = -1;
    int slave = -1;
    termios raw{};
    ::cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    EXPECT_EQ(::openpty(&master, &slave, nullptr, &raw, &size), 0);
    int pipe[2];
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    std::vector<std::string> words = co.commandLine(args);
    std::vector<char*> argv = e2e::pointers(words);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(on == OnTerminal::kError ? pipe[1] : slave, STDOUT_FILENO);
        ::dup2(on == OnTerminal::kOutput ? pipe[1] : slave, STDERR_FILENO);
        ::close(master);
        ::close(slave);
        if (::chdir(co.commandDir().c_str()) == 0) {
            ::execv(co.binary().c_str(), argv.data());
        }
        ::_exit(127);
    }
    ::close(slave);
    ::close(pipe[1]);
    TerminalRun run;
    pollfd fds[2] = {{master, POLLIN, 0}, {pipe[0], POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (::poll(fds, 2, 1000) <= 0) {
            continue;
        }
        for (pollfd& p : fds) {
            if (p.fd >= 0 && p.revents != 0 &&
                !Drain(p.fd, p.fd == master ? run.terminal : run.piped)) {
                p.fd = -1;
            }
        }
    }
    if (fds[0].fd >= 0 || fds[1].fd >= 0) {
        ADD_FAILURE() << "the command did not end within 60 s";
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::close(master);
    ::close(pipe[0]);
    return run;
}

// Five tables from a server that takes some 25 ms for each packet it sends: about two
// seconds for the tables, past the quiet second.
class ProgressOverFakeServer : public testing::Test {
  protected:
    ProgressOverFakeServer() {
        script_.packetDelay = milliseconds(25);
        for (const char* name : {"t1", "t2", "t3", "t4", "t5"}) {
            script_.tables[name] = {{"id", "int", ""}};
        }
    }
    // A run of the five tables against a server of its own.
    TerminalRun Run(OnTerminal on, unsigned short columns = 0) {
        Server server(script_);
        WriteSettingsFor(checkout_, server, script_);
        return RunOnTerminal(checkout_, {"-table", "t1,t2,t3,t4,t5"}, on, columns);
    }

    Script script_;
    const e2e::Checkout checkout_;
};

const std::string kTablesRead = R"((\rcreate_project: [1-5]/5 tables read\x1b\[K)+)";
const std::string kFilesWritten = R"((\rcreate_project: [1-5]/5 files written\x1b\[K)+)";
const std::string kErase = R"(\r\x1b\[K)";

TEST_F(ProgressOverFakeServer, OnATerminalTheLineOverwritesItselfAndIsGoneBeforeTheEndLine) {
    const TerminalRun both = Run(OnTerminal::kBoth);
    EXPECT_EQ(both.status, 0);
    EXPECT_TRUE(std::regex_match(both.terminal, std::regex("Generatting\\.\\.\\.\\n" + kTablesRead +
                                                           kFilesWritten + kErase + "Finshed!\\n")))
        << testing::PrintToString(both.terminal);
    // Past the quiet second the last table is shown read.
    EXPECT_NE(both.terminal.find("\rcreate_project: 5/5 tables read\x1b[K"), std::string::npos)
        << testing::PrintToString(both.terminal);
}

TEST_F(ProgressOverFakeServer, OnlyStandardErrorOnTheTerminalShowsIt) {
    const TerminalRun onError = Run(OnTerminal::kError);
    EXPECT_EQ(onError.status, 0);
    EXPECT_EQ(onError.piped, support::kStart + support::kEnd);
    EXPECT_TRUE(
        std::regex_match(onError.terminal, std::regex(kTablesRead + kFilesWritten + kErase)))
        << testing::PrintToString(onError.terminal);
}

TEST_F(ProgressOverFakeServer, NeverWhenStandardErrorIsNoTerminal) {
    const TerminalRun onOutput = Run(OnTerminal::kOutput);
    EXPECT_EQ(onOutput.status, 0);
    EXPECT_EQ(onOutput.terminal, support::kStart + support::kEnd);
    EXPECT_EQ(onOutput.piped, "");
}

// Each text the line draws: what stands between a carriage return and ESC [ K.
std::vector<std::string> Drawn(const std::string& terminal) {
    std::vector<std::string> drawn;
    for (std::size_t at = terminal.find('\r'); at != std::string::npos;
         at = terminal.find('\r', at + 1)) {
        const std::size_t end = terminal.find("\x1b[K", at);
        if (end != std::string::npos) {
            drawn.push_back(terminal.substr(at + 1, end - at - 1));
        }
    }
    return drawn;
}

// On a terminal of 30 columns no drawing is wider than 29, so none wraps onto a second
// row that the carriage return of the next one, or of the erase, would leave behind.
TEST_F(ProgressOverFakeServer, NeverWiderThanTheTerminalLessOneColumn) {
    const TerminalRun narrow = Run(OnTerminal::kError, 30);
    EXPECT_EQ(narrow.status, 0);
    const std::vector<std::string> drawn = Drawn(narrow.terminal);
    ASSERT_FALSE(drawn.empty()) << testing::PrintToString(narrow.terminal);
    for (const std::string& text : drawn) {
        EXPECT_LE(text.size(), 29U) << testing::PrintToString(text);
    }
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "create_project: 5/5 tables re"), drawn.end())
        << testing::PrintToString(narrow.terminal);
    EXPECT_TRUE(narrow.terminal.ends_with("\r\x1b[K")) << testing::PrintToString(narrow.terminal);
}

// A server that answers nothing for seconds: the line says that the run waits, and for how
// long of its limit, and is taken away before the failure's cause.
TEST_F(ProgressOverFakeServer, AWaitOfASecondIsShownWithHowLongOfItsLimit) {
    script_.packetDelay = milliseconds(0);
    script_.stall = Stall::kExecute;  // the first statement: the account's own grants
    script_.timeout = milliseconds(3500);
    const TerminalRun stalled = Run(OnTerminal::kError);
    EXPECT_EQ(stalled.status, 1);
    EXPECT_EQ(stalled.piped, support::kStart + support::kConnectionFailed + support::kEnd);
    for (const char* waited : {"1 s of 30 s", "2 s of 30 s"}) {
        EXPECT_NE(stalled.terminal.find(std::string("\rcreate_project: waiting for the server: ") +
                                        waited + "\x1b[K"),
                  std::string::npos)
            << testing::PrintToString(stalled.terminal);
    }
    const std::size_t cause = stalled.terminal.find("create_project: the account's own grants");
    ASSERT_NE(cause, std::string::npos) << testing::PrintToString(stalled.terminal);
    EXPECT_EQ(stalled.terminal.substr(cause - 4, 4), "\r\x1b[K")
        << testing::PrintToString(stalled.terminal);
}

}  // namespace
}  // namespace fake_mysql
