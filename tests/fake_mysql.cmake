# The scripted fake MySQL server (a small library in the test tree) and the client tests
# that need a server MariaDB cannot imitate: other authentication methods, a dropped
# connection, the exact bytes of the handshake.
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)

add_library(fake_mysql STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/fake_mysql/server.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fake_mysql/wire.cpp)
target_include_directories(fake_mysql PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fake_mysql PUBLIC OpenSSL::Crypto Threads::Threads)

file(GLOB FAKE_MYSQL_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/fake_mysql/*_test.cpp)
cp_add_test_binary(fake_mysql_tests ${FAKE_MYSQL_TEST_SOURCES})
target_link_libraries(fake_mysql_tests PRIVATE fake_mysql)
gtest_discover_tests(fake_mysql_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
