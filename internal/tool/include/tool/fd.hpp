#pragma once
// An open file descriptor with one owner (as ccache's util::Fd): closed when its owner goes,
// on every path, so that no early return has to remember it.
#include <unistd.h>

#include <utility>

namespace tool {

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // A failed close is ignored here: a caller whose data depends on it closes by hand.
    ~Fd() { close(); }

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes before the owner goes. True when the descriptor was open and closed without
    // error; errno tells why not. Closed either way: a close is never retried.
    bool close() { return fd_ >= 0 && ::close(release()) == 0; }

    // Gives up ownership: the caller closes the descriptor.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1;
};

}  // namespace tool
