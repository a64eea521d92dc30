#include "tool/unfinished_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "tool/file_error.hpp"
#include "tool/open_file.hpp"

namespace tool {

UnfinishedFile UnfinishedFile::create(std::string path, int flags, InFlightFile* inFlight) {
    const SignalsHeld held(inFlight != nullptr);
    Fd fd(OpenRetrying(path, flags, 0666));
    if (!fd) {
        return UnfinishedFile({}, {}, nullptr);
    }
    if (inFlight != nullptr) {
        inFlight->record(path);
    }
    return UnfinishedFile(std::move(fd), std::move(path), inFlight);
}

UnfinishedFile::UnfinishedFile(Fd fd, std::string path, InFlightFile* inFlight)
    : fd_(std::move(fd)), path_(std::move(path)), inFlight_(inFlight) {}

UnfinishedFile::UnfinishedFile(UnfinishedFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      path_(std::exchange(other.path_, {})),
      inFlight_(std::exchange(other.inFlight_, nullptr)) {}

UnfinishedFile::~UnfinishedFile() {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        keep();  // forgotten only once it is gone
    }
}

Expected<void> UnfinishedFile::close(const std::string& target, SourceLocation raisedAt,
                                     SourceLocation caller) {
    if (!fd_.close()) {
        return MakeError(ErrnoText("close", target, errno), raisedAt, caller);
    }
    return {};
}

void UnfinishedFile::keep() {
    path_.clear();
    if (inFlight_ != nullptr) {
        inFlight_->forget();
    }
}

}  // namespace tool
