#include "tool/dir_entries.hpp"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "tool/file_error.hpp"

namespace tool {
namespace {

// A directory being read, closed as its owner goes.
struct CloseDir {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
using DirStream = std::unique_ptr<DIR, CloseDir>;

}  // namespace

Expected<void> ForEachEntryName(const std::string& dir, const EntryVisitor& visit,
                                SourceLocation caller) {
    const DirStream stream(::opendir(dir.c_str()));
    if (!stream) {
        return MakeError(ErrnoText("open", dir, errno), SourceLocation::current(), caller);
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
        return MakeError(ErrnoText("readdir", dir, error), SourceLocation::current(), caller);
    }
    return {};
}

}  // namespace tool
