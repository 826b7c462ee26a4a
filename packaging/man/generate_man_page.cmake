# Writes the manual page of one program from its --help and --version texts and an include
# file with the sections they do not give. A program that cannot describe itself yet (not
# built, or without --help) leaves no page and only a warning: the build goes on.
#   -DHELP2MAN -DPROGRAM -DINCLUDE -DOUTPUT -DWORK_DIR
file(REMOVE ${OUTPUT})
if(NOT HELP2MAN OR NOT EXISTS "${PROGRAM}")
  message(WARNING "no manual page ${OUTPUT}: help2man or ${PROGRAM} is missing")
  return()
endif()
# The program runs in an empty scratch folder: one that ignores --help must not find input there.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# No display is needed; in a sanitizer build a leak report at exit must not count as a failure.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          ${HELP2MAN} --no-info --section=1 --include=${INCLUDE} --output=${OUTPUT}.tmp ${PROGRAM}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0)
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
else()
  file(REMOVE ${OUTPUT}.tmp)
  message(WARNING "no manual page ${OUTPUT}: help2man failed (${rc}) ${err}")
endif()
