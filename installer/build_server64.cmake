# Builds the 64-bit server for the installer in BINARY_DIR, configured by the windows64
# preset when the folder has no build yet, so that the preset can take the folder over later.
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset windows64 -B ${BINARY_DIR}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target Tarvikon COMMAND_ERROR_IS_FATAL ANY)
