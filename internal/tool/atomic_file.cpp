#include "tool/atomic_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "tool/file_error.hpp"
#include "tool/in_flight_file.hpp"

namespace tool {
namespace {

// How often a fresh temporary name is tried when the one drawn is taken.
constexpr unsigned kTemporaryAttempts = 64;

// The owner and bits of the file that the temporary one replaces; as far as the system
// lets this process give them (a user cannot give a file away), the rest as they come.
void takeOwnerAndBits(int fd, const struct stat& replaced) {
    if (replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, replaced.st_uid, replaced.st_gid);
    }
    ::fchmod(fd, replaced.st_mode & 07777);  // after fchown, which may clear some bits
}

}  // namespace

Expected<AtomicFile> AtomicFile::create(const std::string& target, const WriteSeams& seams,
                                        const struct stat* replaced, SourceLocation raisedAt,
                                        SourceLocation caller) {
    const std::size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (unsigned attempt = 0;; ++attempt) {
        UnfinishedFile file = UnfinishedFile::create(dir + seams.temporaryName(attempt),
                                                     kExclusiveCreate, seams.inFlight);
        if (!file.made()) {
            if (errno == EEXIST && attempt + 1 < kTemporaryAttempts) {
                continue;
            }
            return MakeError(ErrnoText("open", target, errno), raisedAt, caller);
        }
        if (replaced != nullptr) {
            takeOwnerAndBits(file.fd(), *replaced);
        }
        return AtomicFile(std::move(file), target, seams, raisedAt, caller);
    }
}

AtomicFile::AtomicFile(UnfinishedFile file, std::string target, const WriteSeams& seams,
                       SourceLocation raisedAt, SourceLocation caller)
    : file_(std::move(file)),
      target_(std::move(target)),
      holdSignals_(seams.inFlight != nullptr),
      raisedAt_(raisedAt),
      caller_(caller) {}

Expected<void> AtomicFile::write(std::string_view data) {
    return WriteWhole(file_.fd(), target_, data, raisedAt_, caller_);
}

Expected<void> AtomicFile::close() {
    if (closed_) {
        return {};
    }
    closed_ = true;
    return file_.close(target_, raisedAt_, caller_);
}

Expected<void> AtomicFile::commit() {
    TRY(close());
    // One step from the old text to the new: whenever the run stops, the target holds one of
    // them whole.
    const SignalsHeld held(holdSignals_);
    if (::rename(file_.path().c_str(), target_.c_str()) != 0) {
        return MakeError(ErrnoText("rename", target_, errno), raisedAt_, caller_);
    }
    file_.keep();
    return {};
}

}  // namespace tool
