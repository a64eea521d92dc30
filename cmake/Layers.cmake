# cp_add_layer(<name> SOURCES <file>... [DEPENDS <layer>...] [LIBRARIES <target>...])
#
# One layer of the product, declared in its own folder: a static library cp_<name> of that
# folder's sources, whose headers lie in the folder's include/<name>/ and are included as
# "<name>/<file>.hpp". A layer's include directory reaches its consumers only through
# target_link_libraries, so code sees the headers of the layers it depends on and no
# others: an include against the layering does not compile.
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
    endif()
  endforeach()
endfunction()
