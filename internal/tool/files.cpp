#include "internal/tool/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "internal/tool/expected.hpp"

namespace tool {
namespace {

constexpr std::string_view kRootMarker = "morvane_pluxo";
// Where the executable lies in a checkout cloned under another name.
constexpr std::string_view kCommandDir = "/console/create_project";

// The operating system's message for errno, first letter in lower case.
std::string errnoMessage(int error) {
    std::string message = std::strerror(error);
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return message;
}

// "<call> <path>: <message>", the one form every failed file-system call is reported in.
std::string errorText(std::string_view call, std::string_view path, int error) {
    std::string text(call);
    text += ' ';
    text += path;
    text += ": ";
    text += errnoMessage(error);
    return text;
}

// Writes every byte; an empty text on success, else the error text.
std::string writeAll(int fd, const std::string& path, std::string_view data) {
    const int error = WriteAll(fd, data);
    if (error == 0) {
        return {};
    }
    return error == kShortWrite ? "short write" : errorText("write", path, error);
}

int openRetrying(const std::string& path, int flags, mode_t bits = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, bits);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A directory at the path itself, a final symbolic link not followed.
bool isDirectoryHere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error text of the first failure on the way to dir, or empty on success.
std::string makeDirAll(const std::string& dir) {
    // Trailing "/" ignored: with one, a regular file at dir would answer "not a directory"
    // to the status query and then "file exists" to mkdir, instead of being found.
    std::size_t end = dir.size();
    while (end > 0 && dir[end - 1] == '/') {
        --end;
    }
    const std::string bare = end > 0 ? dir.substr(0, end) : dir;  // "/" stays "/"
    struct stat st {};
    if (::stat(bare.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? std::string() : errorText("mkdir", dir, ENOTDIR);
    }
    // The parent is everything before the last element.
    std::size_t start = end;
    while (start > 0 && dir[start - 1] != '/') {
        --start;
    }
    if (start > 1) {
        std::string failure = makeDirAll(dir.substr(0, start - 1));
        if (!failure.empty()) {
            return failure;
        }
    }
    if (::mkdir(dir.c_str(), 0777) != 0) {
        const int error = errno;
        // "a/." and a directory made meanwhile by someone else both end up as a directory.
        if (isDirectoryHere(dir)) {
            return {};
        }
        return errorText("mkdir", dir, error);
    }
    return {};
}

// The working directory: PWD when it is absolute and names ".", else the system's answer.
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
    return Error{"getwd: " + errnoMessage(errno) + "\n", SourceLocation::current(),
                 SourceLocation::current()};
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
    std::replace(dir.begin(), dir.end(), '\\', '/');
    return dir;
}

Expected<std::string> CheckoutRoot(const std::string& dir, SourceLocation caller) {
    const std::size_t marker = dir.rfind(kRootMarker);
    if (marker != std::string::npos) {
        return dir.substr(0, marker + kRootMarker.size());
    }
    if (dir.ends_with(kCommandDir)) {
        return dir.substr(0, dir.size() - kCommandDir.size());
    }
    return Error{
        "the executable must lie inside a checkout of the code base (below a directory "
        "named morvane_pluxo, or in a checkout's console/create_project), not in \"" +
            dir + "\"",
        SourceLocation::current(), caller};
}

bool Exists(const std::string& filename) {
    struct stat st {};
    if (::stat(filename.c_str(), &st) == 0) {
        return true;
    }
    return errno == EEXIST || errno == ENOTEMPTY;
}

Expected<void> CreateDir(const std::string& dir, SourceLocation caller) {
    std::string failure = makeDirAll(dir);
    if (!failure.empty()) {
        return Error{std::move(failure), SourceLocation::current(), caller};
    }
    return {};
}

Expected<void> WriteFile(const std::string& filename, std::string_view data,
                         SourceLocation caller) {
    // An existing path is rewritten write-only, a missing one created read-write; only the
    // close of a rewrite is checked.
    const bool rewrite = Exists(filename);
    const int fd = openRetrying(filename, (rewrite ? O_WRONLY : O_RDWR) | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        return Error{errorText("open", filename, errno), SourceLocation::current(), caller};
    }
    const std::string failure = writeAll(fd, filename, data);
    if (!failure.empty()) {
        ::close(fd);  // the write's error is the one reported
        return Error{failure, SourceLocation::current(), caller};
    }
    if (::close(fd) != 0 && rewrite) {
        return Error{errorText("close", filename, errno), SourceLocation::current(), caller};
    }
    return {};
}

Expected<std::string> ReadFile(const std::string& fileName, SourceLocation caller) {
    if (!Exists(fileName)) {
        const int fd = openRetrying(fileName, O_RDWR | O_CREAT | O_TRUNC, 0666);
        if (fd < 0) {
            return Error{errorText("open", fileName, errno), SourceLocation::current(), caller};
        }
        ::close(fd);  // a failed close is ignored
        return std::string();
    }
    const int fd = openRetrying(fileName, O_RDONLY);
    if (fd < 0) {
        return Error{errorText("open", fileName, errno), SourceLocation::current(), caller};
    }
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Error error{errorText("read", fileName, errno), SourceLocation::current(), caller};
            ::close(fd);
            return error;
        }
        if (n == 0) {
            ::close(fd);  // a failed close is ignored
            return data;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace tool
