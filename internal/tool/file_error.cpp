/*
 * Builds failure lines of the form "<call> <path>: <message>" from an error number; WriteWhole
 * returns one as an Error when its write fails.
 */
#include "tool/file_error.hpp"

#include <cstring>

#include "tool/write_all.hpp"

namespace tool {

std::string ErrnoMessage(int error) {
    std::string message = std::strerror(error);
    // Lowers just a leading ASCII capital, so ENOENT reads "open a.txt: no such file or directory"
    // after the prefix.
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return message;
}

std::string DescribedText(std::string_view call, std::string_view path, std::string_view message) {
    std::string text(call);
    text += ' ';
    text += path;
    text += ": ";
    text += message;
    return text;
}

std::string ErrnoText(std::string_view call, std::string_view path, int error) {
    return DescribedText(call, path, ErrnoMessage(error));
}

Expected<void> WriteWhole(int fd, const std::string& path, std::string_view data,
                          SourceLocation raisedAt, SourceLocation caller) {
    const int error = WriteAll(fd, data);
    if (error == 0) {
        return {};
    }
    // kShortWrite means write took no bytes and set no errno, so its text is fixed and names no
    // path.
    return MakeError(error == kShortWrite ? "short write" : ErrnoText("write", path, error),
                     raisedAt, caller);
}

}  // namespace tool
