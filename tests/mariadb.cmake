# A private MariaDB server for the tests that need a real one: the CTest fixture "mariadb".
# A test that needs it sets FIXTURES_REQUIRED mariadb and reads the environment variable
# CP_MARIADB_ENV, the path of the env file that "fixture start" writes.
set(CP_MARIADB_DIR ${CMAKE_CURRENT_BINARY_DIR}/mariadb-server)
set(CP_MARIADB_ENV ${CP_MARIADB_DIR}/env)
set(CP_MARIADB_FIXTURE ${CMAKE_CURRENT_SOURCE_DIR}/mariadb/fixture)

add_test(NAME mariadb_start COMMAND ${CP_MARIADB_FIXTURE} start ${CP_MARIADB_DIR})
set_tests_properties(mariadb_start PROPERTIES FIXTURES_SETUP mariadb TIMEOUT 300 ${CP_BUSY_TEST})
add_test(NAME mariadb_stop COMMAND ${CP_MARIADB_FIXTURE} stop ${CP_MARIADB_DIR})
set_tests_properties(mariadb_stop PROPERTIES FIXTURES_CLEANUP mariadb TIMEOUT 120 ${CP_BUSY_TEST})

# The tests that talk to that server, in one binary.
cp_add_test_binary(cp_mariadb_tests
  mariadb/catalogue_mariadb_test.cpp
  mariadb/causes_mariadb_test.cpp
  mariadb/column_grants_mariadb_test.cpp
  mariadb/mysql_client_mariadb_test.cpp)
gtest_discover_tests(cp_mariadb_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 180 FIXTURES_REQUIRED mariadb ${CP_BUSY_TEST}
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
