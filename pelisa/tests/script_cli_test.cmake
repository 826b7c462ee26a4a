# Runs the pelisa program in command-script mode without a display: a script that
# aligns and saves must exit 0, one with an unknown command must exit 1 with
# "FILE:LINE: text" on standard error.
set(work ${WORK_DIR}/script_cli)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY ${DATA_DIR}/two_sections_a.1 ${DATA_DIR}/two_sections_b.1 DESTINATION ${work})
file(WRITE ${work}/align.txt "open two_sections_a.1 two_sections_b.1\r\nmethod maximum\r\npick 2 4\r\nstraight\r\nsave-text\r\n")
file(WRITE ${work}/bad.txt "open two_sections_a.1\n\nshrink 3\nsave-text\n")

set(ENV{DISPLAY} "")
execute_process(COMMAND ${PELISA} --script align.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "All files converted succesfully. You can find them in the spectra directory\n")
  message(FATAL_ERROR "align.txt: exit ${rc}, stderr: ${err}")
endif()
if(NOT EXISTS ${work}/XPS0_1200-1199.6.txt)
  message(FATAL_ERROR "no text table written")
endif()

execute_process(COMMAND ${PELISA} --script bad.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "bad.txt:3: unknown command 'shrink'\n")
  message(FATAL_ERROR "bad.txt: exit ${rc}, stderr: ${err}")
endif()

# A picture of the image view needs no display either: the program draws it off screen.
file(WRITE ${work}/view.txt "open two_sections_a.1 two_sections_b.1\nsave-image-view view.png 320 200\n")
execute_process(COMMAND ${PELISA} --script view.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT EXISTS ${work}/view.png)
  message(FATAL_ERROR "view.txt: exit ${rc}, stderr: ${err}")
endif()
file(READ ${work}/view.png header LIMIT 24 HEX)
# PNG signature, then the IHDR chunk: width 320 (0x140) and height 200 (0xc8).
if(NOT header STREQUAL "89504e470d0a1a0a0000000d4948445200000140000000c8")
  message(FATAL_ERROR "view.png is not a 320 x 200 PNG: ${header}")
endif()
