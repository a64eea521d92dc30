#pragma once
// Whether a run left a file alone: its inode and modification time, set far back first so
// that any rewrite shows.
#include <sys/stat.h>

#include <map>
#include <string>

namespace support {

struct Stamp {
    ino_t inode;
    timespec modified;
};

// The file's inode and modification time now.
Stamp stampOf(const std::string& path);

// Every regular file directly in dir set back to a time long past (2001-01-01); their
// stamps as they then are, by name.
std::map<std::string, Stamp> backdate(const std::string& dir);

// True when the file has the same inode and modification time as in the stamp.
bool untouched(const std::string& path, const Stamp& before);

}  // namespace support
