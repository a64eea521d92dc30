#include "tool/path.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "tool/file_error.hpp"

namespace tool {
namespace {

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
    return MakeError("getwd: " + ErrnoMessage(errno) + "\n");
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

bool OnReadOnlyFileSystem(const std::string& path) {
    std::string at = path.empty() ? std::string(".") : path;
    while (true) {
        struct statvfs fs {};
        if (::statvfs(at.c_str(), &fs) == 0) {
            return (fs.f_flag & ST_RDONLY) != 0;
        }
        if (errno != ENOENT && errno != ENOTDIR) {
            return false;
        }
        const std::size_t slash = at.find_last_of('/');
        if (slash == std::string::npos || at == "/") {
            return false;
        }
        at.resize(slash == 0 ? 1 : slash);
    }
}

}  // namespace tool
