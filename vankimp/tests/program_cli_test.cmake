# Runs the vankimp program itself without a display: the command line (--help, --version, an
# unknown option) and a command script that imports, computes and saves every kind of file.
set(work ${WORK_DIR}/program_cli)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY ${DATA_DIR}/b_rows_crlf.txt DESTINATION ${work})
set(ENV{DISPLAY} "")

execute_process(COMMAND ${VANKIMP} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: vankimp .*Example:")
  message(FATAL_ERROR "--help: exit ${rc}, stdout: ${out}")
endif()
execute_process(COMMAND ${VANKIMP} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "vankimp ${VERSION}\n")
  message(FATAL_ERROR "--version: exit ${rc}, stdout: ${out}")
endif()
execute_process(COMMAND ${VANKIMP} --frobnicate RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^vankimp: unknown option --frobnicate\nusage: ")
  message(FATAL_ERROR "unknown option: exit ${rc}, stderr: ${err}")
endif()

file(WRITE ${work}/session.txt
  "open b_rows_crlf.txt\r\nalpha 90 180\r\nenergy-spectrum\r\nsave-as spectra.csv\r\nsave-as spectra.bmp\r\n"
  "save-as spectra.svg\r\nangle-spectra\r\nangle-all-spectra\r\nangle-save-as angles.svg\r\n"
  "histogram\r\nmap-ok\r\nmap-save-picture map.bmp\r\nmap-save-csv map.csv\r\nprint particles\r\n")
execute_process(COMMAND ${VANKIMP} --script session.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "26\n")
  message(FATAL_ERROR "session.txt: exit ${rc}, stdout: ${out}, stderr: ${err}")
endif()
foreach(name spectra.csv spectra.bmp spectra.svg angles.svg map.bmp map.csv)
  if(NOT EXISTS ${work}/${name})
    message(FATAL_ERROR "${name} was not written")
  endif()
endforeach()
file(READ ${work}/spectra.bmp head LIMIT 2 HEX)
if(NOT head STREQUAL "424d")
  message(FATAL_ERROR "spectra.bmp is not a BMP picture")
endif()

file(WRITE ${work}/print.txt "print chart\n")
# The multi-file mode from the command line: both files imported at start, one spectrum each.
file(COPY ${DATA_DIR}/b_rows_no_final_newline.txt DESTINATION ${work})
execute_process(COMMAND ${VANKIMP} --multi-file --script - b_rows_crlf.txt b_rows_no_final_newline.txt
                WORKING_DIRECTORY ${work} INPUT_FILE ${work}/print.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Energy spectrum\nEnergy \\[eV\\]\n1\t-\t76 points\t2 counted\n2\t-\t76 points\t2 counted\n$")
  message(FATAL_ERROR "--multi-file: exit ${rc}, stdout: ${out}, stderr: ${err}")
endif()

file(WRITE ${work}/bad.txt "open b_rows_crlf.txt\n\nmap-ok\n")
execute_process(COMMAND ${VANKIMP} --script bad.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "bad.txt:3: no histogram window is open (command histogram)\n")
  message(FATAL_ERROR "bad.txt: exit ${rc}, stderr: ${err}")
endif()

# Closing with an unsaved chart: the question goes to standard error and "exit ok" ends the
# script there, with status 0.
file(WRITE ${work}/exit.txt "open b_rows_crlf.txt\nexit ok\nprint particles\n")
execute_process(COMMAND ${VANKIMP} --script exit.txt WORKING_DIRECTORY ${work}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "Close the form? Spectrum is not saved yet.\n")
  message(FATAL_ERROR "exit.txt: exit ${rc}, stdout: ${out}, stderr: ${err}")
endif()
