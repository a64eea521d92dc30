#include "tool/write_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tool/atomic_file.hpp"
#include "tool/fd.hpp"
#include "tool/file_error.hpp"
#include "tool/open_file.hpp"
#include "tool/path.hpp"
#include "tool/read_file.hpp"
#include "tool/unfinished_file.hpp"

namespace tool {
namespace {

// Where the symbolic link at path points, when one stands there and leads nowhere.
std::optional<std::string> danglingLinkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || Exists(path)) {
        return std::nullopt;
    }
    // A link's size is the length of its text, except on file systems that give 0.
    std::string target(std::max<std::size_t>(static_cast<std::size_t>(st.st_size), PATH_MAX) + 1,
                       '\0');
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0) {
        return std::string();  // a link all the same, but its text cannot be read
    }
    target.resize(std::min(static_cast<std::size_t>(size), target.size()));
    return target;
}

// True when the regular file at path (whose status st the caller has) holds exactly data.
// Anything else (another kind of file, another size, a failure on the way) is false, and
// then the file is written as usual; so a FIFO is never opened here, and at most the
// expected size is read.
bool holdsExactly(const std::string& path, struct stat st, std::string_view data) {
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) != data.size()) {
        return false;
    }
    const Fd fd(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        return false;
    }
    bool same = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uintmax_t>(st.st_size) == data.size();
    char buffer[1 << 16];
    std::size_t offset = 0;
    while (same) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            same = n == 0 && offset == data.size();
            break;
        }
        const auto count = static_cast<std::size_t>(n);
        same =
            count <= data.size() - offset && std::memcmp(buffer, data.data() + offset, count) == 0;
        offset += count;
    }
    return same;  // a failed close is ignored: nothing was written
}

// The text of the regular file at path (of status st), for the caller's tests of what it
// holds. A file too large to read, or one that cannot be read, gives nothing: it is then
// written as usual.
std::optional<std::string> heldText(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kReadLimit) {
        return std::nullopt;
    }
    const int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    std::optional<std::string> held;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        const SourceLocation here = SourceLocation::current();
        Expected<std::string> read =
            ReadAtMost(fd, path, static_cast<std::size_t>(opened.st_size), kReadLimit, here, here);
        if (read) {
            held = std::move(*read);
        }
    }
    ::close(fd);  // a failed close is ignored: nothing was written
    return held;
}

// Writes data to a temporary file beside path and links that to path, which never replaces
// what stands there. The link's error number, 0 when it was made; the temporary file is gone
// either way, so only the complete file remains.
Expected<int> linkNew(const std::string& path, std::string_view data, const WriteSeams& seams,
                      SourceLocation raisedAt, SourceLocation caller) {
    TRY_ASSIGN(AtomicFile temporary, AtomicFile::create(path, seams, nullptr, raisedAt, caller));
    TRY(temporary.write(data));
    TRY(temporary.close());
    return seams.link(temporary.temporaryPath().c_str(), path.c_str()) == 0 ? 0 : errno;
}

// Whether a link was refused because the file system has no hard links at all: vfat and
// exFAT answer EPERM, others EOPNOTSUPP or ENOSYS (the link is of a file of this process's
// own, in a directory it has just written into, so no other cause of EPERM applies).
bool linksUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// A new file where the file system has no hard links: the path itself, made only when
// nothing stands there (nothing is ever replaced; what appeared meanwhile is the user's),
// and written whole. A write or close that fails removes it again, so no part stays, and
// its error is the one reported.
Expected<void> writeExclusively(const std::string& path, std::string_view data,
                                InFlightFile* inFlight, SourceLocation raisedAt,
                                SourceLocation caller) {
    UnfinishedFile file = UnfinishedFile::create(path, kExclusiveCreate, inFlight);
    if (!file.made()) {
        const int error = errno;
        if (error == EEXIST && Exists(path)) {
            return {};
        }
        return MakeError(ErrnoText("open", path, error), raisedAt, caller);
    }
    TRY(WriteWhole(file.fd(), path, data, raisedAt, caller));
    TRY(file.close(path, raisedAt, caller));
    file.keep();
    return {};
}

// A device or another kind of file that is no regular one, rewritten where it stands:
// there is no old text to keep, and renaming onto it would replace the device itself.
Expected<void> writeInPlace(const std::string& path, std::string_view data, SourceLocation raisedAt,
                            SourceLocation caller) {
    TRY_ASSIGN(OpenFile file,
               OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC, raisedAt, caller));
    // On a failed write the file is closed as it goes: the write's error is the one reported.
    TRY(WriteWhole(file.fd.get(), path, data, raisedAt, caller));
    if (!file.fd.close()) {
        return MakeError(ErrnoText("close", path, errno), raisedAt, caller);
    }
    return {};
}

}  // namespace

Expected<void> WriteFile(const std::string& filename, std::string_view data,
                         const WriteSeams& seams, const Equivalence& equivalent,
                         const Relayout& relayout, SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    struct stat st {};
    const bool exists = ::stat(filename.c_str(), &st) == 0;
    // A path that cannot be looked up (below a regular file, a name too long, a loop of
    // links) fails as its open would; only a missing one is made.
    if (!exists && errno != ENOENT) {
        return MakeError(ErrnoText("open", filename, errno), here, caller);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        return writeInPlace(filename, data, here, caller);
    }
    // A file that already holds the very bytes, or a text the caller takes for the same, is
    // left as it is, neither written nor replaced, so its inode and time stay when nothing
    // changed.
    if (exists && holdsExactly(filename, st, data)) {
        return {};
    }
    std::string relaid;  // the caller's text for this file, when it gave one
    if (exists && (equivalent || relayout)) {
        if (const std::optional<std::string> held = heldText(filename, st)) {
            if (equivalent && equivalent(*held, data)) {
                return {};
            }
            if (std::optional<std::string> other =
                    relayout ? relayout(*held, data) : std::nullopt) {
                if (*other == *held) {
                    return {};
                }
                relaid = std::move(*other);
                data = relaid;
            }
        }
    }
    // A file the user may not write is not replaced behind its back, though the directory
    // would allow it: the run stops as the open of that file would have.
    if (exists && ::faccessat(AT_FDCWD, filename.c_str(), W_OK, AT_EACCESS) != 0 &&
        errno != ENOENT) {
        return MakeError(ErrnoText("open", filename, errno), here, caller);
    }
    TRY_ASSIGN(AtomicFile temporary,
               AtomicFile::create(filename, seams, exists ? &st : nullptr, here, caller));
    TRY(temporary.write(data));
    return temporary.commit();
}

Expected<void> WriteNewFile(const std::string& filename, std::string_view data,
                            const WriteSeams& seams, SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    TRY_ASSIGN(const int error, linkNew(filename, data, seams, here, caller));
    // Something that appeared meanwhile is the user's now. A link that leads nowhere
    // cannot be written through without following it: a failure.
    if (error == 0 || (error == EEXIST && Exists(filename))) {
        return {};
    }
    if (!linksUnsupported(error)) {
        return MakeError(ErrnoText("link", filename, error), here, caller);
    }
    return writeExclusively(filename, data, seams.inFlight, here, caller);
}

Expected<EmptyFileCreation> CreateEmptyFileIfMissing(const std::string& fileName,
                                                     SourceLocation caller) {
    if (Exists(fileName)) {
        return EmptyFileCreation{};
    }
    // Exclusive, and no final link followed: a link that leads nowhere is refused, not made
    // into its target. No truncation: a file that appeared meanwhile keeps what it holds.
    // Closed as the owner goes; a failed close is ignored: nothing was written.
    const Fd file(OpenRetrying(fileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666));
    if (file) {
        return EmptyFileCreation{true, std::nullopt};
    }
    const int error = errno;
    if (error == EEXIST) {
        if (std::optional<std::string> target = danglingLinkTarget(fileName)) {
            return EmptyFileCreation{false, std::move(target)};
        }
        if (Exists(fileName)) {
            return EmptyFileCreation{};  // made meanwhile: the user's now
        }
    }
    return MakeError(ErrnoText("open", fileName, error), SourceLocation::current(), caller);
}

}  // namespace tool
