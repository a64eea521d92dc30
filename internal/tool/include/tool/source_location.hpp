#pragma once
// Where in the source something happened: the frames of a panic's trace. Apart from the
// error type and the printer, so that neither has to include the other to name a place.
#include <cstdint>
#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace tool {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang 14 on libstdc++ 12 lacks std::source_location; the same interface from the
// builtins that compiler has, evaluated at the outermost call site like the real one.
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation at;
        at.file_ = file;
        at.line_ = line;
        at.function_ = function;
        return at;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }

  private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
};
#endif

}  // namespace tool
