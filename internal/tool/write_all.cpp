/*
 * Writes a whole buffer to a descriptor, resuming after partial writes and EINTR, and returns 0,
 * errno or kShortWrite.
 */
#include "tool/write_all.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tool {

int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        // Zero leaves data unchanged, so continuing could loop forever.
        if (n == 0) {
            return kShortWrite;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace tool
