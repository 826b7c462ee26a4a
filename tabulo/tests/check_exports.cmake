# Fails unless `nm -D --defined-only LIBRARY` lists exactly the symbol LoadCSV.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "[^\n]* ([^ \n]+)\n" "\\1;" names "${listing}")
if(NOT names STREQUAL "LoadCSV;")
  message(FATAL_ERROR "exported symbols are:\n${listing}")
endif()
