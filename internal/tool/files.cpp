#include "tool/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tool/fd.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/write_all.hpp"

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
    Fd fd;
    struct stat status;
};

// Opens without ever waiting: O_NONBLOCK makes the open of a FIFO return at once, and the
// status of the opened descriptor, not of the path (which may change meanwhile), decides.
// A FIFO or a socket is refused; a regular file gets blocking transfers back; a device
// keeps them non-blocking, so a terminal without input fails instead of waiting.
// raisedAt is the public operation's own place, so that the trace names it.
Expected<OpenFile> openWithoutWaiting(const std::string& path, int flags, SourceLocation raisedAt,
                                      SourceLocation caller) {
    Fd fd(openRetrying(path, flags | O_NONBLOCK | O_NOCTTY, 0666));
    if (!fd) {
        const int error = errno;
        struct stat st {};
        // A FIFO without a reader, or a socket, refuses a non-blocking open with ENXIO.
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0) {
            TRY(refuseFifoOrSocket(path, st, raisedAt, caller));
        }
        return MakeError(errorText("open", path, error), raisedAt, caller);
    }
    OpenFile file{std::move(fd), {}};
    if (::fstat(file.fd.get(), &file.status) != 0) {
        return MakeError(errorText("stat", path, errno), raisedAt, caller);
    }
    TRY(refuseFifoOrSocket(path, file.status, raisedAt, caller));
    if (S_ISREG(file.status.st_mode)) {
        ::fcntl(file.fd.get(), F_SETFL, ::fcntl(file.fd.get(), F_GETFL) & ~O_NONBLOCK);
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
    const Fd fd(openRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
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
    const int fd = openRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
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
    return held;
}

// How often a fresh temporary name is tried when the one drawn is taken.
constexpr unsigned kTemporaryAttempts = 64;

// A file made by this write only where nothing stands, never through a link planted there.
constexpr int kExclusiveCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY;

// A file this write made and has not finished: a temporary file before it is moved or
// linked into place, or a new file still being written at its own path. Whatever happens
// before it is kept (a failed write, an exception), it goes with the object, so no failure
// leaves it behind; and while it exists it is the file in flight, which a signal's handler
// removes. Only a process killed by a signal that cannot be caught leaves it.
class UnfinishedFile {
  public:
    // Makes path with flags (which create it exclusively) and records it as in flight (when
    // there is a record) with every signal held between the two. When the open fails,
    // made() is false and errno tells why.
    static UnfinishedFile create(std::string path, int flags, InFlightFile* inFlight) {
        const SignalsHeld held(inFlight != nullptr);
        Fd fd(openRetrying(path, flags, 0666));
        if (!fd) {
            return UnfinishedFile({}, {}, nullptr);
        }
        if (inFlight != nullptr) {
            inFlight->record(path);
        }
        return UnfinishedFile(std::move(fd), std::move(path), inFlight);
    }
    UnfinishedFile(UnfinishedFile&& other) noexcept
        : fd_(std::move(other.fd_)),
          path_(std::exchange(other.path_, {})),
          inFlight_(std::exchange(other.inFlight_, nullptr)) {}
    UnfinishedFile& operator=(UnfinishedFile&&) = delete;
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;
    ~UnfinishedFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
            keep();  // forgotten only once it is gone
        }
    }

    bool made() const { return !path_.empty(); }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    // Closes the file; a failure is named after target, the file the user knows.
    Expected<void> close(const std::string& target, SourceLocation raisedAt,
                         SourceLocation caller) {
        if (!fd_.close()) {
            return MakeError(errorText("close", target, errno), raisedAt, caller);
        }
        return {};
    }
    // The file is in place (renamed onto its target, or written whole at it): nothing is
    // left to remove, and nothing is in flight.
    void keep() {
        path_.clear();
        if (inFlight_ != nullptr) {
            inFlight_->forget();
        }
    }

  private:
    UnfinishedFile(Fd fd, std::string path, InFlightFile* inFlight)
        : fd_(std::move(fd)), path_(std::move(path)), inFlight_(inFlight) {}

    Fd fd_;
    std::string path_;
    InFlightFile* inFlight_;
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
Expected<UnfinishedFile> writeTemporary(const std::string& path, std::string_view data,
                                        const struct stat* replaced, const WriteSeams& seams,
                                        SourceLocation raisedAt, SourceLocation caller) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (unsigned attempt = 0;; ++attempt) {
        UnfinishedFile file = UnfinishedFile::create(dir + seams.temporaryName(attempt),
                                                     kExclusiveCreate, seams.inFlight);
        if (!file.made()) {
            if (errno == EEXIST && attempt + 1 < kTemporaryAttempts) {
                continue;
            }
            return MakeError(errorText("open", path, errno), raisedAt, caller);
        }
        if (replaced != nullptr) {
            takeOwnerAndBits(file.fd(), *replaced);
        }
        TRY(writeAll(file.fd(), path, data, raisedAt, caller));
        TRY(file.close(path, raisedAt, caller));
        return file;
    }
}

// Writes data to a temporary file beside path and links that to path, which never replaces
// what stands there. The link's error number, 0 when it was made; the temporary file is gone
// either way, so only the complete file remains.
Expected<int> linkNew(const std::string& path, std::string_view data, const WriteSeams& seams,
                      SourceLocation raisedAt, SourceLocation caller) {
    TRY_ASSIGN(const UnfinishedFile temporary,
               writeTemporary(path, data, nullptr, seams, raisedAt, caller));
    return seams.link(temporary.path().c_str(), path.c_str()) == 0 ? 0 : errno;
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
        return MakeError(errorText("open", path, error), raisedAt, caller);
    }
    TRY(writeAll(file.fd(), path, data, raisedAt, caller));
    TRY(file.close(path, raisedAt, caller));
    file.keep();
    return {};
}

// A device or another kind of file that is no regular one, rewritten where it stands:
// there is no old text to keep, and renaming onto it would replace the device itself.
Expected<void> writeInPlace(const std::string& path, std::string_view data, SourceLocation raisedAt,
                            SourceLocation caller) {
    TRY_ASSIGN(OpenFile file,
               openWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC, raisedAt, caller));
    // On a failed write the file is closed as it goes: the write's error is the one reported.
    TRY(writeAll(file.fd.get(), path, data, raisedAt, caller));
    if (!file.fd.close()) {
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

// The error of a failed mkdir of the first length bytes of path: a failure line of its
// own, so it ends in a line feed like every other.
Error mkdirError(const std::string& path, std::size_t length, int error, SourceLocation raisedAt,
                 SourceLocation caller) {
    return MakeError(errorText("mkdir", path.substr(0, length), error) + "\n", raisedAt, caller);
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

// A directory being read, closed as its owner goes.
struct CloseDir {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
using DirStream = std::unique_ptr<DIR, CloseDir>;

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
        TRY_ASSIGN(const std::string wd, workingDirectory());
        dir = CleanPath(wd + "/" + dir);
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
                         const WriteSeams& seams, const Equivalence& equivalent,
                         const Relayout& relayout, SourceLocation caller) {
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
        return MakeError(errorText("open", filename, errno), here, caller);
    }
    TRY_ASSIGN(UnfinishedFile temporary,
               writeTemporary(filename, data, exists ? &st : nullptr, seams, here, caller));
    // One step from the old text to the new: whenever the run stops, the file holds one of
    // them whole. No signal's handler comes between the move and forgetting the old name.
    const SignalsHeld held(seams.inFlight != nullptr);
    if (::rename(temporary.path().c_str(), filename.c_str()) != 0) {
        return MakeError(errorText("rename", filename, errno), here, caller);
    }
    temporary.keep();
    return {};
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
        return MakeError(errorText("link", filename, error), here, caller);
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
    const Fd file(openRetrying(fileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666));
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
    return MakeError(errorText("open", fileName, error), SourceLocation::current(), caller);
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
            : readAtMost(file.fd.get(), fileName,
                         regular ? static_cast<std::size_t>(size) : kFirstReadSize, kReadLimit,
                         here, caller);
    return data;  // a failed close is ignored: nothing was written
}

Expected<void> ForEachEntryName(const std::string& dir, const EntryVisitor& visit,
                                SourceLocation caller) {
    const DirStream stream(::opendir(dir.c_str()));
    if (!stream) {
        return MakeError(errorText("open", dir, errno), SourceLocation::current(), caller);
    }
    int error = 0;
    for (;;) {
        errno = 0;  // readdir tells its end from an error only by errno
        const struct dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            visit(name);
        }
    }
    if (error != 0) {
        return MakeError(errorText("readdir", dir, error), SourceLocation::current(), caller);
    }
    return {};
}

}  // namespace tool
