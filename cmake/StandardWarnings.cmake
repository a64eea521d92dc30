# cp_warnings: the warnings every target of this project is built with. Each target links it
# PRIVATE, so nothing outside the project (a packager's own flags, the libraries it links)
# is touched.
#
# Warnings become errors only with CP_WERROR=ON (scripts/test sets it): a newer compiler
# than the ones this code is checked with may well find something new, and that must not
# stop a packager's build of a working program.
option(CP_WERROR "Treat compiler warnings as errors" OFF)

add_library(cp_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  target_compile_options(cp_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
  if(CP_WERROR)
    target_compile_options(cp_warnings INTERFACE -Werror)
  endif()
endif()
