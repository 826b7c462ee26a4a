# A fresh install of the whole build into PREFIX, as `cmake --install BUILD_DIR --prefix PREFIX`.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY)
