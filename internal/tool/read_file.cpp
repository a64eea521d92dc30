#include "tool/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "tool/file_error.hpp"
#include "tool/open_file.hpp"

namespace tool {
namespace {

// What is read at first from a file of unknown size (a device); more as it comes.
constexpr std::size_t kFirstReadSize = 4096;

// The error of a read of path that failed with the error number, or found more than the
// limit ("file too large").
Error readError(const std::string& path, int error, SourceLocation raisedAt,
                SourceLocation caller) {
    return MakeError(ErrnoText("read", path, error), raisedAt, caller);
}

}  // namespace

Expected<std::string> ReadAtMost(int fd, const std::string& path, std::size_t sizeHint,
                                 std::size_t limit, SourceLocation raisedAt,
                                 SourceLocation caller) {
    std::string data(std::min(sizeHint, limit) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == data.size()) {
            if (length > limit) {
                return readError(path, EFBIG, raisedAt, caller);
            }
            data.resize(std::min(data.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, data.data() + length, data.size() - length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return readError(path, errno, raisedAt, caller);
        }
        if (n == 0) {
            data.resize(length);
            return data;
        }
        length += static_cast<std::size_t>(n);
    }
}

Expected<std::string> ReadFile(const std::string& fileName, SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    TRY_ASSIGN(const OpenFile file, OpenWithoutWaiting(fileName, O_RDONLY, here, caller));
    // A larger regular file is refused before anything is read; any other kind is read up to
    // one byte beyond the limit, so an endless device ends as soon as it has passed it.
    const bool regular = S_ISREG(file.status.st_mode);
    const auto size = static_cast<std::uintmax_t>(file.status.st_size);
    Expected<std::string> data =
        regular && size > kReadLimit
            ? readError(fileName, EFBIG, here, caller)
            : ReadAtMost(file.fd.get(), fileName,
                         regular ? static_cast<std::size_t>(size) : kFirstReadSize, kReadLimit,
                         here, caller);
    return data;  // a failed close is ignored: nothing was written
}

}  // namespace tool
