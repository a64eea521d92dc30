# cp_warnings: the warnings every target of this project is built with. Each target links it
# PRIVATE, so nothing outside the project (a packager's own flags, the libraries it links)
# is touched.
#
# Warnings become errors only with CP_WERROR=ON, and the developer set below is added only
# with CP_DEV_WARNINGS=ON (the presets of scripts/test set both): a newer compiler than the
# ones this code is checked with may well find something new, and that must not stop a
# user's build of a working program from a clone.
option(CP_WERROR "Treat compiler warnings as errors" OFF)
option(CP_DEV_WARNINGS "Add the developer warning set (the checked builds of scripts/test)" OFF)

add_library(cp_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  target_compile_options(cp_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
  if(CP_DEV_WARNINGS)
    # The set ccache's developer mode adds (cmake/DevModeWarnings.cmake there): a class
    # deleted through its base, an override that hides an overload, a pointer the compiler
    # sees to be null, a cast to a stricter alignment, a stray ';' and whatever is unused.
    # The first three are for C++ only (g++ warns about them on the one C file,
    # bench/hello.c).
    target_compile_options(cp_warnings INTERFACE
      "$<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor;-Woverloaded-virtual;-Wextra-semi>"
      -Wnull-dereference -Wcast-align -Wunused)
  endif()
  if(CP_WERROR)
    target_compile_options(cp_warnings INTERFACE -Werror)
  endif()
endif()
