# cp_settings: the compiler and linker settings every target of this project shares, linked
# PRIVATE by each: the sanitizers of CP_SANITIZE, and source file names relative to the
# source directory.
option(CP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(cp_settings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  # File names in a panic's trace come from __FILE__ and std::source_location; mapped
  # relative to the repository, a trace reads the same on every machine and no build
  # directory leaks into the binary.
  target_compile_options(cp_settings INTERFACE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endif()
if(CP_SANITIZE)
  target_compile_options(cp_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(cp_settings INTERFACE -fsanitize=address,undefined)
endif()
