#include "tool/open_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "tool/file_error.hpp"

namespace tool {
namespace {

// Kinds of file that would make an open or a transfer wait for another process; empty for
// every other kind.
std::string_view waitingKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "is a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket";
    }
    return {};
}

}  // namespace

int OpenRetrying(const std::string& path, int flags, mode_t bits) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, bits);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Expected<void> RefuseFifoOrSocket(const std::string& path, const struct stat& st,
                                  SourceLocation raisedAt, SourceLocation caller) {
    const std::string_view kind = waitingKind(st.st_mode);
    if (kind.empty()) {
        return {};
    }
    return MakeError(DescribedText("open", path, kind), raisedAt, caller);
}

Expected<void> RefuseFifoOrSocket(const std::string& path, SourceLocation caller) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return RefuseFifoOrSocket(path, st, SourceLocation::current(), caller);
}

Expected<OpenFile> OpenWithoutWaiting(const std::string& path, int flags, SourceLocation raisedAt,
                                      SourceLocation caller) {
    Fd fd(OpenRetrying(path, flags | O_NONBLOCK | O_NOCTTY, 0666));
    if (!fd) {
        const int error = errno;
        struct stat st {};
        // A FIFO without a reader, or a socket, refuses a non-blocking open with ENXIO.
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0) {
            TRY(RefuseFifoOrSocket(path, st, raisedAt, caller));
        }
        return MakeError(ErrnoText("open", path, error), raisedAt, caller);
    }
    OpenFile file{std::move(fd), {}};
    if (::fstat(file.fd.get(), &file.status) != 0) {
        return MakeError(ErrnoText("stat", path, errno), raisedAt, caller);
    }
    TRY(RefuseFifoOrSocket(path, file.status, raisedAt, caller));
    if (S_ISREG(file.status.st_mode)) {
        ::fcntl(file.fd.get(), F_SETFL, ::fcntl(file.fd.get(), F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

}  // namespace tool
