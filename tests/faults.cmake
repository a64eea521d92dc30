# The fault tests: the real command against a server that goes away, a model directory
# that cannot take the files, and hostile settings files and table lists. They talk to
# the "mariadb" fixture's server (and one starts a private server of its own to kill).
cp_add_test_binary(cp_fault_tests
  faults/faults_support.cpp
  faults/file_systems_test.cpp
  faults/input_test.cpp
  faults/interrupted_temporaries_test.cpp
  faults/interrupted_test.cpp
  faults/paths_test.cpp
  faults/rerun_test.cpp
  faults/server_drop_test.cpp
  faults/server_stall_test.cpp
  faults/target_test.cpp)
find_package(Threads REQUIRED)
target_link_libraries(cp_fault_tests PRIVATE Threads::Threads)
gtest_discover_tests(cp_fault_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED mariadb
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
