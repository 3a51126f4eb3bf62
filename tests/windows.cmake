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

# The control in real containers: needs a display, which Xvfb gives (one for
# the prefix's whole life, see run_container.sh). Off only to skip the slow run.
option(TARVIK_TEST_CONTAINERS "Run the control in real containers under Wine and Xvfb" ON)
find_program(TARVIK_TEST_XVFB xvfb-run)
if(TARVIK_TEST_CONTAINERS AND TARVIK_TEST_WINE AND TARVIK_TEST_MINGW AND TARVIK_TEST_XVFB AND TARGET tarvik_app)
  add_test(NAME windows.container
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_container.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows $<TARGET_FILE:tarvik_app>)
  set_tests_properties(windows.container PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
endif()

# Every golden transcript, and generated scripts, through tarvik.exe driving the
# real server in a container under Wine and Xvfb, compared with the headless host.
if(TARVIK_TEST_CONTAINERS AND TARVIK_TEST_WINE AND TARVIK_TEST_MINGW AND TARVIK_TEST_XVFB AND EXISTS /usr/bin/python3
   AND TARGET tarvik_app)
  set(TARVIK_GOLDEN_RANDOM_SCRIPTS 300 CACHE STRING "Generated scripts that windows.golden runs through both hosts")
  add_test(NAME windows.golden
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_golden.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows $<TARGET_FILE:tarvik_app> ${TARVIK_GOLDEN_RANDOM_SCRIPTS})
  set_tests_properties(windows.golden PROPERTIES TIMEOUT 2400 RUN_SERIAL TRUE)
endif()

# The comparer's rules: what they let pass and what they must not hide (no Wine needed).
if(EXISTS /usr/bin/python3)
  add_test(NAME windows.compare COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/windows/compare_transcripts_test.py)
endif()
