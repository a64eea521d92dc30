#pragma once
// The atomic write: a whole file written beside its target under a temporary name and put in
// its place only by commit(), in one step, so that the target holds its old text or the new
// one and never a part. Until then the target is untouched; the temporary file goes with the
// object whatever happens before (a failed write, an exception, an early return), so the
// destructor never commits, and while the temporary file exists it is the file in flight
// that a signal's handler removes.
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"
#include "tool/unfinished_file.hpp"
#include "tool/write_seams.hpp"

namespace tool {

class AtomicFile {
  public:
    // Makes the temporary file in target's directory, named by seams (a fresh name tried while
    // the one drawn is taken) and recorded in seams' record of the file in flight. It gets the
    // bits of a new file (0666 less the mask), or, when replaced is given, the owner and bits
    // of the file it is to replace, as far as the system lets this process give them. Every
    // error names target, never the temporary file, and carries the frames raisedAt and
    // caller: by default the line that makes it; an operation built on the type hands its own
    // place and its caller's, so that a trace names that operation.
    static Expected<AtomicFile> create(const std::string& target, const WriteSeams& seams,
                                       const struct stat* replaced = nullptr,
                                       SourceLocation raisedAt = SourceLocation::current(),
                                       SourceLocation caller = SourceLocation::current());
    AtomicFile(AtomicFile&&) noexcept = default;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless it was committed; never commits.
    ~AtomicFile() = default;

    const std::string& target() const { return target_; }
    // Empty once committed.
    const std::string& temporaryPath() const { return file_.path(); }

    // Appends every byte of data to the temporary file.
    Expected<void> write(std::string_view data);
    // Closes the temporary file, for a caller that puts it in place another way (a link that
    // never replaces); commit() closes it too. The file stays until the object goes.
    Expected<void> close();
    // Closes the temporary file and renames it onto the target: the directory entry is
    // replaced (a symbolic link there becomes the file, a hard link no longer shares it). No
    // signal's handler comes between the move and forgetting the temporary name. On an
    // error the target is as it was and the temporary file still goes with the object.
    Expected<void> commit();

  private:
    AtomicFile(UnfinishedFile file, std::string target, const WriteSeams& seams,
               SourceLocation raisedAt, SourceLocation caller);

    UnfinishedFile file_;
    std::string target_;
    bool holdSignals_;
    bool closed_ = false;
    SourceLocation raisedAt_;
    SourceLocation caller_;
};

}  // namespace tool
