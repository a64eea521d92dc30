# The fault tests: the real command against a server that goes away, a model directory
# that cannot take the files, and hostile settings files and table lists. They talk to
# the "mariadb" fixture's server (and one starts a private server of its own to kill).
file(GLOB CP_FAULT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/faults/*.cpp)
cp_add_test_binary(cp_fault_tests ${CP_FAULT_TEST_SOURCES})
find_package(Threads REQUIRED)
target_link_libraries(cp_fault_tests PRIVATE Threads::Threads)

# CP_MARIADB_ENV is set by the mariadb test module, included after this file: the
# discovery waits for the end of this directory.
function(cp_fault_tests_discover)
  gtest_discover_tests(cp_fault_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED mariadb
    ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
endfunction()
cmake_language(DEFER CALL cp_fault_tests_discover)
