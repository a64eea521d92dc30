# The fault tests: the real command against a server that goes away, a model directory
# that cannot take the files, and hostile settings files and table lists. They talk to
# the "mariadb" fixture's server (and some start a private server of their own to kill or
# stop).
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

# The long ones, which wait out the command's 10 s and 30 s limits or run it over thousands
# of tables, carry a high cost, so that CTest starts them first even in a fresh build,
# before it has measured any test: at the end they would hold up the whole run. The
# stopped server's tests only wait, and so take no processor slot.
set(cp_fault_waiting_tests "ServerStopped.*")
set(cp_fault_long_tests "Signals/Interrupted.*:HostileInput.TenThousand*")
gtest_discover_tests(cp_fault_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "${cp_fault_waiting_tests}"
  PROPERTIES TIMEOUT 300 COST 30 FIXTURES_REQUIRED mariadb
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
gtest_discover_tests(cp_fault_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "${cp_fault_long_tests}"
  PROPERTIES TIMEOUT 300 COST 30 FIXTURES_REQUIRED mariadb ${CP_BUSY_TEST}
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
gtest_discover_tests(cp_fault_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "-${cp_fault_waiting_tests}:${cp_fault_long_tests}"
  PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED mariadb ${CP_BUSY_TEST}
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
