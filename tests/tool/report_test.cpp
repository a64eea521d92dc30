// The panic's text: one write call, nothing allocated. Standard error is a socket of
// SOCK_SEQPACKET kind while it is printed, which keeps the bounds of every write call as
// one message, and this binary counts every allocation made through operator new (its own
// binary, so that no other test runs with the counting allocator).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "support/trace.hpp"
#include "tool/expected.hpp"
#include "tool/report.hpp"

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

// The replaced allocator itself is the one place that may call malloc and free by hand.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,hicpp-no-malloc,cppcoreguidelines-owning-memory)
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
// NOLINTEND(cppcoreguidelines-no-malloc,hicpp-no-malloc,cppcoreguidelines-owning-memory)

namespace {

// What the panic wrote, one entry per write call, and how many allocations it made.
struct Printed {
    std::vector<std::string> writes;
    std::size_t allocations = 0;
};

Printed printPanic(const tool::Error& error) {
    int pair[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    const int big = 1 << 20;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    ::setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(pair[0], STDERR_FILENO);
    const std::size_t before = allocations;
    tool::PrintPanic(error);
    Printed printed;
    printed.allocations = allocations - before;
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    ::close(pair[0]);
    std::vector<char> message(1 << 20);
    for (ssize_t n; (n = ::recv(pair[1], message.data(), message.size(), MSG_DONTWAIT)) > 0;) {
        printed.writes.emplace_back(message.data(), static_cast<std::size_t>(n));
    }
    ::close(pair[1]);
    return printed;
}

// An error raised in this function, called from the caller's line.
tool::Error errorRaisedHere(std::string text,
                            tool::SourceLocation caller = tool::SourceLocation::current()) {
    return tool::MakeError(std::move(text), tool::SourceLocation::current(), caller);
}

TEST(Report, OneWriteCallAndNoAllocation) {
    const tool::Error sameLine = tool::MakeError("short");
    const tool::Error twoFrames = errorRaisedHere("open /x/shop/etc/dev.toml: not a directory");
    const struct {
        const char* name;
        tool::Error error;
        std::size_t frames;
        std::string shown;  // the error's text as the panic shows it; empty: as it is
    } cases[] = {
        {"raised and called on one line", sameLine, 1, ""},
        {"raised in a function, called from another line", twoFrames, 2, ""},
        // Beyond the fixed buffer: a path of 40 KB, written with writev instead.
        {"a text longer than the buffer", errorRaisedHere(std::string(40000, 'p')), 2, ""},
        // A name from outside cannot colour the terminal or fake a line of the trace.
        {"control characters in the text", errorRaisedHere("open /x/a\x1b[31m\n\tb\u202e: denied"),
         2, "open /x/a\\x1b[31m\\n\\tb\\u202e: denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printed printed = printPanic(c.error);
        ASSERT_EQ(printed.writes.size(), 1u);
        EXPECT_EQ(printed.allocations, 0u);
        const std::string& text = printed.writes[0];
        EXPECT_EQ(text.substr(0, text.find('\n') + 2),
                  "panic: " + (c.shown.empty() ? c.error.text : c.shown) + "\n\n");
        std::size_t lines = 0;
        for (char ch : text) {
            lines += ch == '\n' ? 1 : 0;
        }
        EXPECT_EQ(lines, 2 + 2 * c.frames) << text.substr(text.size() - 200);
        EXPECT_NE(text.find("\t\ttests/tool/report_test.cpp:"), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
    }
}

// Each frame names its function as Go's trace does, the qualified name without return type,
// parameters or template arguments; with clang 14, whose __builtin_FUNCTION() gives the bare
// name, that name.
TEST(Report, FramesNameTheirFunctionsAlone) {
#if defined(__clang__)
    const std::string raised = "errorRaisedHere";
    const std::string caller = "TestBody";
#else
    const std::string raised = "{anonymous}::errorRaisedHere";
    const std::string caller = "{anonymous}::Report_FramesNameTheirFunctionsAlone_Test::TestBody";
#endif
    const Printed printed = printPanic(errorRaisedHere("x"));
    ASSERT_EQ(printed.writes.size(), 1u);
    EXPECT_EQ(support::withoutLineNumbers(printed.writes[0]),
              "panic: x\n\n\t" + raised + "\n\t\ttests/tool/report_test.cpp:N\n\t" + caller +
                  "\n\t\ttests/tool/report_test.cpp:N\n");
}

// A text beyond the buffer that holds escapes is written a buffer at a time, still
// without allocating, every byte of it shown.
TEST(Report, LongTextWithEscapesIsWrittenWhole) {
    const std::string text = std::string(20000, 'p') + "\x1b" + std::string(20000, 'q');
    const Printed printed = printPanic(errorRaisedHere(text));
    EXPECT_EQ(printed.allocations, 0u);
    std::string whole;
    for (const std::string& write : printed.writes) {
        whole += write;
    }
    EXPECT_EQ(whole.substr(0, whole.find('\n') + 2),
              "panic: " + std::string(20000, 'p') + "\\x1b" + std::string(20000, 'q') + "\n\n");
    EXPECT_NE(whole.find("\t\ttests/tool/report_test.cpp:"), std::string::npos);
}

}  // namespace
