# cp_verify_headers(<target> <include directory>)
#
# Each header under the include directory, a public header of the target, compiled alone
# with the target's usage requirements and no others as part of every build (CMake's
# header-set verification: a target <target>_verify_interface_header_sets, outside "all"
# by itself, that cp_headers_alone below pulls in).
function(cp_verify_headers target directory)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${directory}/*.hpp)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${directory} FILES ${headers})
  set_target_properties(${target} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  add_dependencies(cp_headers_alone ${target}_verify_interface_header_sets)
endfunction()

# The header checks of every target, part of "all".
add_custom_target(cp_headers_alone ALL)

# cp_add_layer(<name> SOURCES <file>... [DEPENDS <layer>...] [LIBRARIES <target>...])
#
# One layer of the product, declared in its own folder: a static library cp_<name> of that
# folder's sources, whose headers lie in the folder's include/<folder name>/ and are
# included as "<folder name>/<file>.hpp". A layer's include directory reaches its consumers
# only through target_link_libraries, so code sees the headers of the layers it depends on
# and no others: an include against the layering does not compile.
#
# Every header of the layer is also compiled alone, each in a translation unit of its own
# that includes nothing else, with the layer's dependencies and no others in view
# (cp_verify_headers): a header must include what it uses, and a header-only one
# (tool/split.hpp) that reaches a layer above its own fails there rather than compiling in
# each file that happens to have included that layer first.
#
# With CP_FUZZ a twin cp_<name>_fuzz is built from the same sources with coverage
# instrumentation, linked to the twins of its dependencies, for the fuzz targets alone: the
# fuzzer must see into the code under test, and the tests and the command stay free of it.
function(cp_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;LIBRARIES")
  set(variants "")
  if(CP_FUZZ)
    list(APPEND variants _fuzz)
  endif()
  foreach(variant "" ${variants})
    set(target cp_${name}${variant})
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    foreach(dependency IN LISTS arg_DEPENDS)
      target_link_libraries(${target} PUBLIC cp_${dependency}${variant})
    endforeach()
    target_link_libraries(${target} PUBLIC ${arg_LIBRARIES})
    target_link_libraries(${target} PRIVATE cp_settings cp_warnings)
    if(variant STREQUAL "_fuzz")
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    else()
      # The twin's headers are the same files: checked once.
      cp_verify_headers(${target} ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
  endforeach()
endfunction()

