#pragma once
// Writing whole files: replacing one in a single step, creating one that never replaces,
// creating an empty one where nothing stands. Each hands back what went wrong; none prints or
// ends the process.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"
#include "tool/write_seams.hpp"

namespace tool {

// Whether a file that holds the text held may stay as it is where data was to be written,
// though the bytes differ: the caller's sense of saying the same, as this layer knows only
// bytes.
using Equivalence = std::function<bool(std::string_view held, std::string_view data)>;

// The text to write instead of data where a file holding held stands, for a caller that lays
// its text out after the file it replaces; nothing when data is written as it is.
using Relayout =
    std::function<std::optional<std::string>(std::string_view held, std::string_view data)>;

// WriteFile and WriteNewFile never wait for another process: a FIFO or a socket
// at the path is an error ("open <path>: is a named pipe", "... is a socket"); devices are
// used without blocking. Symbolic links are followed, except by the final move of a file.

// Replaces or creates the file with exactly data: written whole to a temporary file in the
// same directory (named by seams, removed on every failure), then renamed onto
// the path, so the path holds the old text or the new one and never a part. The new file
// takes the owner and bits of the one it replaces as far as the system allows, and the
// rename replaces the directory entry: a symbolic link there becomes the file, a hard link
// no longer shares it. A regular file that already holds exactly data is left untouched, and
// so is one whose text the caller's test (when given) finds equivalent to data; one the user
// may not write is refused ("open <path>: permission denied"). Where the caller's relayout
// (when given) gives another text for the regular file that stands there, that text takes
// the place of data, and a file that holds it exactly is left untouched as well. A device or
// any other kind of file that is no regular one is written where it stands, with data.
Expected<void> WriteFile(const std::string& filename, std::string_view data,
                         const WriteSeams& seams, const Equivalence& equivalent = {},
                         const Relayout& relayout = {},
                         SourceLocation caller = SourceLocation::current());

// Creates the file with exactly data, written to a temporary file beside it first and then
// linked to the path, which never replaces: a file that appeared there meanwhile is left as
// it is (success). Where the file system has no hard links (the link refused with EPERM,
// EOPNOTSUPP or ENOSYS), the path itself is created exclusively and written whole instead,
// and removed again when that write fails; only a process killed meanwhile can leave a part
// of it. Errors name the path, never the temporary file.
Expected<void> WriteNewFile(const std::string& filename, std::string_view data,
                            const WriteSeams& seams,
                            SourceLocation caller = SourceLocation::current());

// What CreateEmptyFileIfMissing found at the path, or made there.
struct EmptyFileCreation {
    bool created = false;
    // Where the symbolic link that stands at the path points, when it leads nowhere: then
    // nothing was created, neither the link's target nor anything else.
    std::optional<std::string> danglingLinkTarget;
};

// Creates an empty file at the path when nothing at all stands there (0666 less the mask),
// never through a symbolic link, so that a planted link cannot make a file elsewhere. Nothing
// that stands there is changed.
Expected<EmptyFileCreation> CreateEmptyFileIfMissing(
    const std::string& fileName, SourceLocation caller = SourceLocation::current());

}  // namespace tool
