#pragma once
// Writing every byte of a text to a file descriptor: the printer's lines and the file
// utilities' contents alike.
#include <string_view>

namespace tool {

// Writes every byte of data to fd, going on after partial writes and interruptions.
// 0 when all is stored, else the error number, or kShortWrite when a write stored nothing.
// An error number rather than an Expected on purpose: the panic printer writes through this
// when memory may have run out, and an Error's text would have to be allocated. The file
// utilities wrap it into an Expected.
int WriteAll(int fd, std::string_view data);
inline constexpr int kShortWrite = -1;

}  // namespace tool
