#pragma once
// A file a write made and has not finished: a temporary file before it is moved or linked
// into place, or a new file still being written at its own path. Whatever happens before it
// is kept (a failed write, an exception), it goes with the object, so no failure leaves it
// behind; and while it exists it is the file in flight, which a signal's handler removes.
// Only a process killed by a signal that cannot be caught leaves it.
#include <fcntl.h>

#include <string>

#include "tool/expected.hpp"
#include "tool/fd.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/source_location.hpp"

namespace tool {

// A file made only where nothing stands, never through a link planted there.
inline constexpr int kExclusiveCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY;

class UnfinishedFile {
  public:
    // Makes path with flags (which create it exclusively; 0666 less the mask) and records it
    // as in flight (when there is a record) with every signal held between the two. When the
    // open fails, made() is false and errno tells why.
    static UnfinishedFile create(std::string path, int flags, InFlightFile* inFlight);
    UnfinishedFile(UnfinishedFile&& other) noexcept;
    UnfinishedFile& operator=(UnfinishedFile&&) = delete;
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;
    // Removes the file unless it was kept.
    ~UnfinishedFile();

    bool made() const { return !path_.empty(); }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    // Closes the file; a failure is named after target, the file the user knows.
    Expected<void> close(const std::string& target, SourceLocation raisedAt, SourceLocation caller);
    // The file is in place (renamed onto its target, or written whole at it): nothing is
    // left to remove, and nothing is in flight.
    void keep();

  private:
    UnfinishedFile(Fd fd, std::string path, InFlightFile* inFlight);

    Fd fd_;
    std::string path_;
    InFlightFile* inFlight_;
};

}  // namespace tool
