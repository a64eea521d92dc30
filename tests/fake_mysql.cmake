# The scripted fake MySQL server (a small library in the test tree) and the client tests
# that need a server MariaDB cannot imitate: other authentication methods, a dropped
# connection, the exact bytes of the handshake.
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)

add_library(fake_mysql STATIC fake_mysql/server.cpp fake_mysql/wire.cpp)
target_include_directories(fake_mysql PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fake_mysql PUBLIC cp_test_support OpenSSL::Crypto Threads::Threads)
target_link_libraries(fake_mysql PRIVATE cp_settings cp_warnings)

cp_add_test_binary(fake_mysql_tests
  fake_mysql/auth_test.cpp
  fake_mysql/causes_test.cpp
  fake_mysql/charset_test.cpp
  fake_mysql/handshake_test.cpp
  fake_mysql/link_test.cpp
  fake_mysql/permits_test.cpp
  fake_mysql/progress_test.cpp
  fake_mysql/rows_test.cpp
  fake_mysql/wait_test.cpp)
target_link_libraries(fake_mysql_tests PRIVATE fake_mysql)
# The command's own runs wait out its 10 s and 30 s limits, and the slow server takes
# seconds: a high cost has CTest start them first even in a fresh build, before it has
# measured any test, so that they do not hold up the end of the run. They only wait, and
# so take no processor slot.
set(cp_fake_mysql_waiting_tests "StallPoints/RunWait.*:ClientWait.SlowServer*")
gtest_discover_tests(fake_mysql_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "${cp_fake_mysql_waiting_tests}"
  PROPERTIES TIMEOUT 120 COST 30)
gtest_discover_tests(fake_mysql_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "-${cp_fake_mysql_waiting_tests}"
  PROPERTIES TIMEOUT 120 ${CP_BUSY_TEST})
