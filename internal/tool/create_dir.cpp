#include "tool/create_dir.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "tool/file_error.hpp"

namespace tool {
namespace {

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
    return MakeError(ErrnoText("mkdir", path.substr(0, length), error) + "\n", raisedAt, caller);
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

}  // namespace

Expected<void> CreateDir(const std::string& dir, SourceLocation caller) {
    return makeDirAll(dir, SourceLocation::current(), caller);
}

}  // namespace tool
