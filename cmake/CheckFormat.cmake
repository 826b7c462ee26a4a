# Fails when a C++ source of the deliverables (and their shared desktop library) differs from the repository's .clang-format.
# Run by ctest as `format_check`: cmake -DCLANG_FORMAT=<exe> -DSOURCE_DIR=<root> -P CheckFormat.cmake
set(sources "")
foreach(deliverable desktop kven3n tabulo tofana pelisa vankimp python)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${deliverable}/*.cpp ${SOURCE_DIR}/${deliverable}/*.h)
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                RESULT_VARIABLE result ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Sources not formatted with .clang-format (run clang-format -i on them):\n${messages}")
endif()
