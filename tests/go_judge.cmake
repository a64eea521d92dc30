# The Go compiler as judge of the generated model files (tests/go_judge): they must
# compile, vet, and carry every column name back through reflect.
find_program(CP_GO_EXECUTABLE go)
if(NOT CP_GO_EXECUTABLE)
  message(WARNING "go not found: the Go judge tests are not built (scripts/bootstrap installs golang-go)")
  return()
endif()
get_filename_component(CP_GO_BIN_DIR ${CP_GO_EXECUTABLE} DIRECTORY)

cp_add_test_binary(cp_go_judge_tests
  go_judge/consumer_test.cpp
  go_judge/file_names_test.cpp
  go_judge/go_tokens_test.cpp
  go_judge/judge_support.cpp
  go_judge/property_test.cpp
  go_judge/rendered_test.cpp
  go_judge/server_test.cpp)
# The judge's runs share one Go build cache in the build tree, so that only the first
# compiles the standard library and the judge's own test; the cache keys every result by
# its inputs, so each run's model files are still compiled and vetted.
target_compile_definitions(cp_go_judge_tests PRIVATE
  CP_GO_BIN_DIR="${CP_GO_BIN_DIR}"
  CP_GO_JUDGE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/go_judge/judge.sh"
  CP_GO_JUDGE_CACHE="${CMAKE_CURRENT_BINARY_DIR}/go-judge-cache")

# The tests against the real server need the "mariadb" fixture and its env file. Their
# runs of the Go toolchain take seconds: the cost (seconds, about) has CTest start them
# among the first, even before it has measured them.
gtest_discover_tests(cp_go_judge_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "GoJudge.*"
  PROPERTIES TIMEOUT 600 COST 3 ${CP_BUSY_TEST})
gtest_discover_tests(cp_go_judge_tests DISCOVERY_TIMEOUT 60
  TEST_FILTER "GoJudgeServer.*"
  PROPERTIES TIMEOUT 600 COST 5 FIXTURES_REQUIRED mariadb ${CP_BUSY_TEST}
  ENVIRONMENT CP_MARIADB_ENV=${CP_MARIADB_ENV})
