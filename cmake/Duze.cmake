# Shared settings for every target of the project.

function(duze_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fwrapv)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(DUZE_ASAN)
    # Line tables are all a sanitizer report needs; full debug info made this build 14 GB.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# duze_add_library(<name> SOURCES ... [DEPS ...])
function(duze_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  duze_target_options(${name})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# duze_add_test(<folder> SOURCES ... DEPS ... [NAME name] [LABEL label])
# One executable per test folder; every test case runs in its own process under ctest, with
# the folder's name as its label (or LABEL for a second executable of the folder; ctest -L takes
# a regular expression, so "-L core" also runs a "core_nolog" label).
function(duze_add_test folder)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;DEPS" ${ARGN})
  if(ARG_NAME)
    set(exe ${ARG_NAME})
  else()
    string(REPLACE "-" "_" exe "test_${folder}")
  endif()
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  else()
    set(label ${folder})
  endif()
  add_executable(${exe} ${ARG_SOURCES})
  duze_target_options(${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS ${label} TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()

# duze_add_bench(<name> SOURCES ... DEPS ...)
function(duze_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  duze_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bench_support benchmark::benchmark benchmark::benchmark_main)
endfunction()

# duze_add_fuzz(<name> SOURCES ... DEPS ...)
function(duze_add_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  duze_target_options(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
