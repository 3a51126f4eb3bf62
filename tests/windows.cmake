# The Windows server, cross-built and run under Wine: only where wine and the
# mingw-w64 compiler are installed.
find_program(TARVIK_TEST_WINE wine)
find_program(TARVIK_TEST_MINGW NAMES i686-w64-mingw32-g++-posix i686-w64-mingw32-g++)
if(TARVIK_TEST_WINE AND TARVIK_TEST_MINGW AND EXISTS /usr/bin/python3 AND TARGET tarvik-gen)
  add_test(NAME windows.server
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows $<TARGET_FILE:tarvik-gen>)
  set_tests_properties(windows.server PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
endif()
