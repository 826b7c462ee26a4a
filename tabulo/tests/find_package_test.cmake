# Installs the tabulo component into a scratch prefix, builds the consumer project against it
# through find_package(tabulo) and runs it on a small table.
#   -DBUILD_DIR -DWORK_DIR -DSOURCE_DIR -DLIBDIR -DGENERATOR -DCXX_COMPILER -DSANITIZE_FLAGS
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component tabulo)

# The library is installed under its full version with the SONAME link beside it.
file(GLOB libraries ${prefix}/${LIBDIR}/libtabulo.so*)
list(LENGTH libraries count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected libtabulo.so, its SONAME link and the library, found: ${libraries}")
endif()
run(readelf -d ${prefix}/${LIBDIR}/libtabulo.so)
if(NOT out MATCHES "Library soname: \\[libtabulo\\.so\\.[0-9]+\\]")
  message(FATAL_ERROR "no SONAME libtabulo.so.<major>:\n${out}")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/print_table ${SOURCE_DIR}/consumer/table.csv)
set(expected "10 20\n7 -8 31\n16 16 5\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the consumer printed\n${out}\ninstead of\n${expected}")
endif()
