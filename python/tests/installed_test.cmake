# Imports ionsurface from the install prefix PREFIX with PYTHON, in the empty folder WORK_DIR, and
# runs a short simulation there (the coefficient table comes from the prefix).
file(GLOB package_dirs LIST_DIRECTORIES true "${PREFIX}/lib/python3*/*-packages/ionsurface")
list(LENGTH package_dirs found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "ionsurface is not installed once under ${PREFIX}/lib: ${package_dirs}")
endif()
get_filename_component(site ${package_dirs} DIRECTORY)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(code "import ionsurface, os
assert ionsurface.__file__.startswith(os.environ['PYTHONPATH']), ionsurface.__file__
r = ionsurface.simulate('2 0 2 0 300 0 0 0 0.05\\n0 2 0 90\\n1000 0 1\\n28 0 1\\n0 0 0\\n0 0 0\\n')
assert r['summary']['histories'] == 300
print(ionsurface.__version__)")
execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${site} ${PYTHON} -c "${code}"
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "import from ${site} failed: ${out}${err}")
endif()
message(STATUS "ionsurface ${out}")
