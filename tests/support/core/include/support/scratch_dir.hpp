#pragma once
// A fresh directory for one test, removed with everything in it when the object goes.
#include <string>
#include <string_view>

namespace support {

// <temporary directory>/<stem>-XXXXXX (TMPDIR is honoured). The removal first gives back
// the owner's bits to every directory below it, which tests take away and the Go build
// cache leaves read-only; symbolic links are removed, never followed.
class ScratchDir {
  public:
    explicit ScratchDir(std::string_view stem = "cp-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative.
    std::string at(std::string_view relative) const;

  private:
    std::string path_;
};

}  // namespace support
