/*
 * Swaps descriptors 1 and 2 for in-memory files, runs the body, then reads both files back into
 * one result. The redirects live in an inner scope, so the real streams are back before reading
 * starts and a test failure raised there is not captured. The files outlive that scope because
 * their text is fetched afterwards.
 */
#include "support/captured_output.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace support {
namespace {

// A descriptor that is closed with the object.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {
        if (fd_ < 0) {
            throw std::runtime_error("captureOutput: no descriptor");
        }
    }
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Stream fd on file while the object lives.
class Redirect {
  public:
    // The original stream is duplicated before dup2 replaces it. If dup2 fails, the destructor
    // does not run, but saved_ still closes its copy.
    Redirect(int fd, const Descriptor& file) : fd_(fd), saved_(::dup(fd)) {
        if (::dup2(file.get(), fd_) < 0) {
            throw std::runtime_error("captureOutput: dup2 failed");
        }
    }
    ~Redirect() { ::dup2(saved_.get(), fd_); }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

  private:
    int fd_;
    Descriptor saved_;
};

// The first limit bytes of the file; a test failure when it holds more.
std::string readBack(const Descriptor& file, std::size_t limit, const char* stream) {
    // One byte beyond the limit tells a full stream from an overlong one: with limit 4 and 6 bytes
    // written, 5 are read, the test fails and 4 are kept.
    std::string text(limit + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        // An explicit offset is needed because the redirected stream shares this file's position,
        // which the writes have moved.
        const ssize_t n =
            ::pread(file.get(), text.data() + size, text.size() - size, static_cast<off_t>(size));
        if (n <= 0) {
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    if (size > limit) {
        ADD_FAILURE() << stream << " wrote more than " << limit << " bytes";
        size = limit;
    }
    text.resize(size);
    return text;
}

}  // namespace

CapturedOutput captureOutput(const std::function<int()>& body, std::size_t limit) {
    // Text buffered earlier must leave now, or it could later be flushed into the captured file.
    std::fflush(stdout);
    std::fflush(stderr);
    const Descriptor out(::memfd_create("captured-stdout", MFD_CLOEXEC));
    const Descriptor err(::memfd_create("captured-stderr", MFD_CLOEXEC));
    CapturedOutput captured;
    {
        const Redirect toOut(STDOUT_FILENO, out);
        const Redirect toErr(STDERR_FILENO, err);
        captured.status = body();
    }
    captured.out = readBack(out, limit, "standard output");
    captured.err = readBack(err, limit, "standard error");
    return captured;
}

}  // namespace support
