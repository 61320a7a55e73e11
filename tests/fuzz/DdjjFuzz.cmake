# Fuzzing of the readers of outside input.
#
# ddjj_add_fuzzer(<name> SOURCES ... LIBS ...) declares one target whose
# sources define LLVMFuzzerTestOneInput (and optionally LLVMFuzzerInitialize).
#  - With -DDDJJ_FUZZ=ON and clang (scripts/fuzz) it builds the libFuzzer
#    executable fuzz_<name> (fuzzer, address and undefined-behaviour
#    sanitizers).
#  - Otherwise it builds fuzz_replay_<name>, which feeds every file of
#    tests/fuzz/corpus/<name>/ once to the same entry point, registered with
#    ctest as fuzz_replay_<name>: an input that once crashed stays fixed.

option(DDJJ_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(DDJJ_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DDJJ_FUZZ_SANITIZERS "-fsanitize=address,undefined;-fno-sanitize-recover=all;-fno-omit-frame-pointer")

if(DDJJ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DDJJ_FUZZ=ON needs clang (CC=clang CXX=clang++)")
  endif()
  # Everything the fuzzers link is instrumented for coverage and checked by
  # the sanitizers; only the fuzz targets themselves get libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link ${DDJJ_FUZZ_SANITIZERS})
  add_link_options(${DDJJ_FUZZ_SANITIZERS})
  add_custom_target(ddjj_fuzzers)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "")
endif()

function(ddjj_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${DDJJ_FUZZ_DIR}/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name}: missing seed corpus ${corpus}")
  endif()
  if(DDJJ_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(ddjj_fuzzers fuzz_${name})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${name}\n")
  else()
    # The replay's main, compiled once for every target.
    if(NOT TARGET ddjj_fuzz_replay)
      add_library(ddjj_fuzz_replay OBJECT ${DDJJ_FUZZ_DIR}/Replay.cpp)
      target_link_libraries(ddjj_fuzz_replay PUBLIC Qt6::Core)
    endif()
    add_executable(fuzz_replay_${name} ${F_SOURCES})
    target_link_libraries(fuzz_replay_${name} PRIVATE ${F_LIBS} ddjj_fuzz_replay Qt6::Core)
    set_target_properties(fuzz_replay_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${corpus})
    set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endif()
endfunction()
