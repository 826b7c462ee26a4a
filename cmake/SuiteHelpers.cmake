# suite_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [LOCALE_RUN] [WORKING_DIRECTORY <dir>])
#
# Builds one GoogleTest executable and registers it with ctest in one line.
#   GUI         the test needs Qt: it runs with QT_QPA_PLATFORM=offscreen.
#   LOCALE_RUN  the test runs a second time under a decimal-comma locale (de_DE.UTF-8),
#               which catches number formats that follow the user's locale by accident.
function(suite_add_test)
  cmake_parse_arguments(T "GUI;LOCALE_RUN" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(env "")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  if(env)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(T_LOCALE_RUN)
    add_test(NAME ${T_NAME}_de_DE COMMAND ${T_NAME} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${T_NAME}_de_DE PROPERTIES ENVIRONMENT "${env};LC_ALL=de_DE.UTF-8")
  endif()
endfunction()

# suite_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...> CORPUS <dir> [DICT <file>] [MAX_LEN <bytes>])
#
# Builds one libFuzzer target (only when SUITE_FUZZ is on) and registers the quick regression
# pass with ctest: the target runs once over every file of its seed corpus. scripts/fuzz.sh
# finds the targets, their corpora, dictionaries and input size limits through the file
# fuzz-targets/<name>.txt in the build folder.
function(suite_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;DICT;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT SUITE_FUZZ)
    return()
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set(dict "")
  if(F_DICT)
    set(dict ${F_DICT})
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${F_NAME}.txt
       CONTENT "$<TARGET_FILE:${F_NAME}>\n${F_CORPUS}\n${dict}\n${F_MAX_LEN}\n")
  add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME} -runs=0 -detect_leaks=1 ${F_CORPUS}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# suite_fuzz_untraced_comparisons(DIRECTORY <dir> FILES <files...>)
#
# Compiles the given sources of the fuzz build without comparison tracing: for loops whose
# comparisons are against their own index, not against the input, where tracing only slows the
# fuzzer down. Their edges stay instrumented. DIRECTORY is the folder whose targets compile them.
function(suite_fuzz_untraced_comparisons)
  cmake_parse_arguments(F "" "DIRECTORY" "FILES" ${ARGN})
  set_source_files_properties(${F_FILES} DIRECTORY ${F_DIRECTORY}
    PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endfunction()
