#include "tool/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace tool {
namespace {

// What is read at first from a file of unknown size (a device); more as it comes.
constexpr std::size_t kFirstReadSize = 4096;

// The operating system's message for errno, first letter in lower case.
std::string errnoMessage(int error) {
    std::string message = std::strerror(error);
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return message;
}

// "<call> <path>: <message>", the one form every failed file-system call is reported in;
// the message is the system's for an error number, or the tool's own for a refused kind.
std::string describedText(std::string_view call, std::string_view path, std::string_view message) {
    std::string text(call);
    text += ' ';
    text += path;
    text += ": ";
    text += message;
    return text;
}

std::string errorText(std::string_view call, std::string_view path, int error) {
    return describedText(call, path, errnoMessage(error));
}

// Writes every byte; the error names path.
Expected<void> writeAll(int fd, const std::string& path, std::string_view data,
                        SourceLocation raisedAt, SourceLocation caller) {
    const int error = WriteAll(fd, data);
    if (error == 0) {
        return {};
    }
    return MakeError(error == kShortWrite ? "short write" : errorText("write", path, error),
                     raisedAt, caller);
}

int openRetrying(const std::string& path, int flags, mode_t bits = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, bits);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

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

// The error a FIFO or socket at path (of status st) gives, as if it had been opened;
// success for any other kind.
Expected<void> refuseFifoOrSocket(const std::string& path, const struct stat& st,
                                  SourceLocation raisedAt, SourceLocation caller) {
    const std::string_view kind = waitingKind(st.st_mode);
    if (kind.empty()) {
        return {};
    }
    return MakeError(describedText("open", path, kind), raisedAt, caller);
}

struct OpenFile {
    int fd;
    struct stat status;
};

// Opens without ever waiting: O_NONBLOCK makes the open of a FIFO return at once, and the
// status of the opened descriptor, not of the path (which may change meanwhile), decides.
// A FIFO or a socket is refused; a regular file gets blocking transfers back; a device
// keeps them non-blocking, so a terminal without input fails instead of waiting.
// raisedAt is the public operation's own place, so that the trace names it.
Expected<OpenFile> openWithoutWaiting(const std::string& path, int flags, SourceLocation raisedAt,
                                      SourceLocation caller) {
    const int fd = openRetrying(path, flags | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        // A FIFO without a reader, or a socket, refuses a non-blocking open with ENXIO.
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0) {
            TRY(refuseFifoOrSocket(path, st, raisedAt, caller));
        }
        return MakeError(errorText("open", path, error), raisedAt, caller);
    }
    OpenFile file{fd, {}};
    if (::fstat(fd, &file.status) != 0) {
        const int error = errno;
        ::close(fd);
        return MakeError(errorText("stat", path, error), raisedAt, caller);
    }
    if (Expected<void> refused = refuseFifoOrSocket(path, file.status, raisedAt, caller);
        !refused) {
        ::close(fd);
        return refused.error();
    }
    if (S_ISREG(file.status.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

// The error of a read of path that failed with the error number, or found more than the
// limit ("file too large").
Error readError(const std::string& path, int error, SourceLocation raisedAt,
                SourceLocation caller) {
    return MakeError(errorText("read", path, error), raisedAt, caller);
}

// Reads at most limit bytes from fd (the file at path) to its end; more is the error "read
// <path>: file too large". Memory grows with what was read, never beyond limit.
Expected<std::string> readAtMost(int fd, const std::string& path, std::size_t sizeHint,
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

// True when the regular file at path (whose status st the caller has) holds exactly data.
// Anything else (another kind of file, another size, a failure on the way) is false, and
// then the file is written as usual; so a FIFO is never opened here, and at most the
// expected size is read.
bool holdsExactly(const std::string& path, struct stat st, std::string_view data) {
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) != data.size()) {
        return false;
    }
    const int fd = openRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uintmax_t>(st.st_size) == data.size();
    char buffer[1 << 16];
    std::size_t offset = 0;
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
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
    ::close(fd);  // a failed close is ignored: nothing was written
    return same;
}

// True when the regular file at path (of status st, not holding exactly data) holds a text
// that equivalent finds equal to data. A file too large to read, or one that cannot be read,
// is not: it is then written as usual.
bool holdsEquivalent(const std::string& path, const struct stat& st, std::string_view data,
                     const Equivalence& equivalent) {
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kReadLimit) {
        return false;
    }
    const int fd = openRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat opened {};
    std::optional<std::string> held;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        const SourceLocation here = SourceLocation::current();
        Expected<std::string> read =
            readAtMost(fd, path, static_cast<std::size_t>(opened.st_size), kReadLimit, here, here);
        if (read) {
            held = std::move(*read);
        }
    }
    ::close(fd);  // a failed close is ignored: nothing was written
    return held && equivalent(*held, data);
}

// How often a fresh temporary name is tried when the one drawn is taken.
constexpr unsigned kTemporaryAttempts = 64;

// ".create_project-" and eight characters drawn afresh for each attempt: the Go tool skips
// names with a leading ".", and 24 bytes of fixed length stay a valid file name however
// long the target's own name is.
std::string temporaryName(unsigned attempt) {
    static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // splitmix64 of the process, the time and the attempt: distinct for concurrent runs.
    std::uint64_t x =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
        (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (attempt + 1) * 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string name = ".create_project-";
    for (int i = 0; i < 8; ++i, x /= kAlphabet.size()) {
        name += kAlphabet[x % kAlphabet.size()];
    }
    return name;
}

// A file written beside its target and then moved or linked into place. Whatever happens
// before that (a failed write, an exception), the name goes with the object: no failure
// leaves it behind. Only a process killed meanwhile does.
class TemporaryFile {
  public:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TemporaryFile(TemporaryFile&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, {})) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes the file; a failure is named after target, the file the user knows.
    Expected<void> close(const std::string& target, SourceLocation raisedAt,
                         SourceLocation caller) {
        if (::close(std::exchange(fd_, -1)) != 0) {
            return MakeError(errorText("close", target, errno), raisedAt, caller);
        }
        return {};
    }
    // The name has been renamed onto the target: there is nothing left to remove.
    void renamed() { path_.clear(); }

  private:
    int fd_;
    std::string path_;
};

// The owner and bits of the file that the temporary one replaces; as far as the system
// lets this process give them (a user cannot give a file away), the rest as they come.
void takeOwnerAndBits(int fd, const struct stat& replaced) {
    if (replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, replaced.st_uid, replaced.st_gid);
    }
    ::fchmod(fd, replaced.st_mode & 07777);  // after fchown, which may clear some bits
}

// A complete, closed temporary file holding data in the directory of path, made with the
// bits of a new file (0666 less the mask), or with the owner and bits of the file it is to
// replace. Errors name path, the file the user knows, never the temporary one.
Expected<TemporaryFile> writeTemporary(const std::string& path, std::string_view data,
                                       const struct stat* replaced, SourceLocation raisedAt,
                                       SourceLocation caller) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (unsigned attempt = 0;; ++attempt) {
        std::string name = dir + temporaryName(attempt);
        const int fd =
            openRetrying(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt + 1 < kTemporaryAttempts) {
                continue;
            }
            return MakeError(errorText("open", path, errno), raisedAt, caller);
        }
        TemporaryFile file(fd, std::move(name));
        if (replaced != nullptr) {
            takeOwnerAndBits(fd, *replaced);
        }
        TRY(writeAll(fd, path, data, raisedAt, caller));
        TRY(file.close(path, raisedAt, caller));
        return file;
    }
}

// A device or another kind of file that is no regular one, rewritten where it stands:
// there is no old text to keep, and renaming onto it would replace the device itself.
Expected<void> writeInPlace(const std::string& path, std::string_view data, SourceLocation raisedAt,
                            SourceLocation caller) {
    const Expected<OpenFile> file =
        openWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC, raisedAt, caller);
    if (!file) {
        return file.error();
    }
    if (Expected<void> written = writeAll(file->fd, path, data, raisedAt, caller); !written) {
        ::close(file->fd);  // the write's error is the one reported
        return written;
    }
    if (::close(file->fd) != 0) {
        return MakeError(errorText("close", path, errno), raisedAt, caller);
    }
    return {};
}

// A directory at the path itself, a final symbolic link not followed.
bool isDirectoryHere(const char* path) {
    struct stat st {};
    return ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The length of the prefix of the given length without its trailing "/".
std::size_t withoutTrailingSlashes(std::string_view path, std::size_t length) {
    while (length > 0 && path[length - 1] == '/') {
        --length;
    }
    return length;
}

// The length of the prefix of path whose directory must stand before the prefix of the
// given length can be made: everything before its last element (trailing "/" ignored), or
// 0 when there is no such parent (a first relative element, or one just below the root).
std::size_t parentLength(std::string_view path, std::size_t length) {
    std::size_t start = withoutTrailingSlashes(path, length);
    while (start > 0 && path[start - 1] != '/') {
        --start;
    }
    return start > 1 ? start - 1 : 0;
}

// The opposite step: the prefix made right after the one of the given parent length, that
// is its next element with the "/" that follow it up to the element after, or the whole
// path at its end.
std::size_t childLength(std::string_view path, std::size_t parent) {
    std::size_t end = path.find('/', parent + 1);
    if (end == std::string_view::npos) {
        return path.size();
    }
    while (end < path.size() && path[end] == '/') {
        ++end;
    }
    return end == path.size() ? end : end - 1;
}

// Calls use with the first length bytes of path as a C string, cut in place (one byte is
// replaced by a NUL and put back), so that no prefix is ever copied.
template <typename Use>
auto withPrefix(std::string& path, std::size_t length, Use use) {
    const char kept = path[length];
    path[length] = '\0';
    auto result = use(path.c_str());
    path[length] = kept;
    return result;
}

// The error of a failed mkdir of the first length bytes of path.
Error mkdirError(const std::string& path, std::size_t length, int error, SourceLocation raisedAt,
                 SourceLocation caller) {
    return MakeError(errorText("mkdir", path.substr(0, length), error), raisedAt, caller);
}

// Makes dir and its missing parents; the error names the first that could not be made.
// Goes up from dir to the first prefix that stands, then makes the missing ones downwards,
// the uppermost first: memory and stack stay the same whatever the number of elements.
Expected<void> makeDirAll(const std::string& dir, SourceLocation raisedAt, SourceLocation caller) {
    std::string path = dir;
    // Trailing "/" ignored in the status query: with one, a regular file at dir would
    // answer "not a directory" to it and then "file exists" to mkdir, instead of being found.
    const auto standing = [&path](std::size_t length, struct stat* st) {
        const std::size_t end = withoutTrailingSlashes(path, length);
        return withPrefix(path, end > 0 ? end : length,  // "/" stays "/"
                          [st](const char* p) { return ::stat(p, st) == 0; });
    };
    std::size_t missing = path.size();  // the uppermost prefix found missing so far
    for (std::size_t length = path.size();;) {
        struct stat st {};
        if (standing(length, &st)) {
            if (!S_ISDIR(st.st_mode)) {
                return mkdirError(path, length, ENOTDIR, raisedAt, caller);
            }
            if (length == path.size()) {
                return {};
            }
            break;
        }
        missing = length;
        length = parentLength(path, length);
        if (length == 0) {
            break;
        }
    }
    for (std::size_t length = missing;; length = childLength(path, length)) {
        const int error = withPrefix(path, length, [](const char* p) {
            if (::mkdir(p, 0777) == 0) {
                return 0;
            }
            const int failed = errno;
            // "a/." and a directory made meanwhile by someone else both end up as one.
            return isDirectoryHere(p) ? 0 : failed;
        });
        if (error != 0) {
            return mkdirError(path, length, error, raisedAt, caller);
        }
        if (length == path.size()) {
            return {};
        }
    }
}

// The working directory: PWD when it is absolute and names ".", else the system's
// answer. The error is the line "getwd: ..." when neither can be had.
Expected<std::string> workingDirectory() {
    struct stat dot {};
    const bool dotKnown = ::stat(".", &dot) == 0;
    const char* pwd = std::getenv("PWD");
    if (dotKnown && pwd != nullptr && pwd[0] == '/') {
        struct stat named {};
        if (::stat(pwd, &named) == 0 && named.st_dev == dot.st_dev && named.st_ino == dot.st_ino) {
            return std::string(pwd);
        }
    }
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return std::string(buffer.data());
        }
        if (errno != ERANGE) {
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return MakeError("getwd: " + errnoMessage(errno) + "\n");
}

}  // namespace

std::string CleanPath(std::string_view path) {
    if (path.empty()) {
        return ".";
    }
    const bool rooted = path[0] == '/';
    std::vector<std::string_view> elements;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string_view::npos) {
            next = path.size();
        }
        const std::string_view element = path.substr(pos, next - pos);
        pos = next + 1;
        if (element.empty() || element == ".") {
            continue;
        }
        if (element == "..") {
            if (!elements.empty() && elements.back() != "..") {
                elements.pop_back();
                continue;
            }
            if (rooted) {
                continue;  // nothing lies above the root
            }
        }
        elements.push_back(element);
    }
    std::string cleaned = rooted ? "/" : "";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            cleaned += '/';
        }
        cleaned += elements[i];
    }
    return cleaned.empty() ? "." : cleaned;
}

Expected<std::string> ExecutableDir(std::string_view argumentZero) {
    const std::size_t slash = argumentZero.rfind('/');
    const std::string_view dirPart =
        slash == std::string_view::npos ? std::string_view() : argumentZero.substr(0, slash + 1);
    std::string dir = CleanPath(dirPart);
    if (dir[0] != '/') {
        const Expected<std::string> wd = workingDirectory();
        if (!wd) {
            return wd.error();
        }
        dir = CleanPath(*wd + "/" + dir);
    }
    // A backslash is an ordinary character of a file name here, kept as it stands.
    return dir;
}

// A failed status query says nothing stands there that could be used: a missing path, one
// below a regular file, a loop of links, a name too long.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Expected<void> RefuseFifoOrSocket(const std::string& path, SourceLocation caller) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return refuseFifoOrSocket(path, st, SourceLocation::current(), caller);
}

Expected<void> CreateDir(const std::string& dir, SourceLocation caller) {
    return makeDirAll(dir, SourceLocation::current(), caller);
}

Expected<void> WriteFile(const std::string& filename, std::string_view data,
                         const Equivalence& equivalent, SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    struct stat st {};
    const bool exists = ::stat(filename.c_str(), &st) == 0;
    // A path that cannot be looked up (below a regular file, a name too long, a loop of
    // links) fails as its open would; only a missing one is made.
    if (!exists && errno != ENOENT) {
        return MakeError(errorText("open", filename, errno), here, caller);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        return writeInPlace(filename, data, here, caller);
    }
    // A file that already holds the very bytes, or a text the caller takes for the same, is
    // left as it is, neither written nor replaced, so its inode and time stay when nothing
    // changed.
    if (exists && (holdsExactly(filename, st, data) ||
                   (equivalent && holdsEquivalent(filename, st, data, equivalent)))) {
        return {};
    }
    // A file the user may not write is not replaced behind its back, though the directory
    // would allow it: the run stops as the open of that file would have.
    if (exists && ::faccessat(AT_FDCWD, filename.c_str(), W_OK, AT_EACCESS) != 0 &&
        errno != ENOENT) {
        return MakeError(errorText("open", filename, errno), here, caller);
    }
    Expected<TemporaryFile> temporary =
        writeTemporary(filename, data, exists ? &st : nullptr, here, caller);
    if (!temporary) {
        return temporary.error();
    }
    // One step from the old text to the new: whenever the run stops, the file holds one of
    // them whole.
    if (::rename(temporary->path().c_str(), filename.c_str()) != 0) {
        return MakeError(errorText("rename", filename, errno), here, caller);
    }
    temporary->renamed();
    return {};
}

Expected<void> WriteNewFile(const std::string& filename, std::string_view data,
                            SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    const Expected<TemporaryFile> temporary = writeTemporary(filename, data, nullptr, here, caller);
    if (!temporary) {
        return temporary.error();
    }
    // A link never replaces what stands at its name; the temporary name goes with the
    // object, so only the complete file remains.
    if (::link(temporary->path().c_str(), filename.c_str()) != 0) {
        const int error = errno;
        // Something that appeared meanwhile is the user's now. A link that leads nowhere
        // cannot be written through without following it: a failure.
        if (error == EEXIST && Exists(filename)) {
            return {};
        }
        return MakeError(errorText("link", filename, error), here, caller);
    }
    return {};
}

Expected<bool> CreateEmptyFileIfMissing(const std::string& fileName, SourceLocation caller) {
    if (Exists(fileName)) {
        return false;
    }
    // No truncation: a file that appeared meanwhile keeps what it holds.
    TRY_ASSIGN(const OpenFile file,
               openWithoutWaiting(fileName, O_RDWR | O_CREAT, SourceLocation::current(), caller));
    ::close(file.fd);  // a failed close is ignored: nothing was written
    return true;
}

Expected<std::string> ReadFile(const std::string& fileName, SourceLocation caller) {
    const SourceLocation here = SourceLocation::current();
    TRY_ASSIGN(const OpenFile file, openWithoutWaiting(fileName, O_RDONLY, here, caller));
    // A larger regular file is refused before anything is read; any other kind is read up to
    // one byte beyond the limit, so an endless device ends as soon as it has passed it.
    const bool regular = S_ISREG(file.status.st_mode);
    const auto size = static_cast<std::uintmax_t>(file.status.st_size);
    Expected<std::string> data =
        regular && size > kReadLimit
            ? readError(fileName, EFBIG, here, caller)
            : readAtMost(file.fd, fileName,
                         regular ? static_cast<std::size_t>(size) : kFirstReadSize, kReadLimit,
                         here, caller);
    ::close(file.fd);  // a failed close is ignored: nothing was written
    return data;
}

Expected<void> ForEachEntryName(const std::string& dir, const EntryVisitor& visit,
                                SourceLocation caller) {
    DIR* const stream = ::opendir(dir.c_str());
    if (stream == nullptr) {
        return MakeError(errorText("open", dir, errno), SourceLocation::current(), caller);
    }
    int error = 0;
    for (;;) {
        errno = 0;  // readdir tells its end from an error only by errno
        const struct dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            visit(name);
        }
    }
    ::closedir(stream);
    if (error != 0) {
        return MakeError(errorText("readdir", dir, error), SourceLocation::current(), caller);
    }
    return {};
}

}  // namespace tool
