# cp_settings: the compiler and linker settings every target of this project shares, linked
# PRIVATE by each: the sanitizers of CP_SANITIZE, and source file names relative to the
# source directory.
option(CP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(cp_settings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  # File names in a panic's trace come from __FILE__ and std::source_location; mapped
  # relative to the repository, a trace reads the same on every machine and no build
  # directory leaks into the binary. A header reached through the library's include tree
  # (CP_INCLUDE_DIR, in the build directory) is named by its path in the repository too;
  # it comes last, as g++ takes the last prefix that matches (clang the longest).
  target_compile_options(cp_settings INTERFACE
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_BINARY_DIR}/include/=)
endif()
if(CP_SANITIZE)
  target_compile_options(cp_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(cp_settings INTERFACE -fsanitize=address,undefined)
endif()
