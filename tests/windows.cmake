# The Windows servers, cross-built and run under Wine: only where wine and the
# mingw-w64 compiler of the architecture are installed. The 32-bit server runs in a
# 32-bit prefix (windows.*), the 64-bit one in a 64-bit prefix (windows64.*), with
# the same scripts; each cross-builds into a folder of its own under this build.
find_program(TARVIK_TEST_WINE wine)
find_program(TARVIK_TEST_MINGW NAMES i686-w64-mingw32-g++-posix i686-w64-mingw32-g++)
find_program(TARVIK_TEST_MINGW64 NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
# Debian's wine64 package puts the 64-bit loader beside the 32-bit one, off the PATH.
find_program(TARVIK_TEST_WINE64 NAMES wine64 PATHS /usr/lib/wine)
option(TARVIK_TEST_CONTAINERS "Run the control in real containers under Wine and Xvfb" ON)
find_program(TARVIK_TEST_XVFB xvfb-run)

# windows[64].server: the file, machine-wide and per-user registration, the COM and script clients.
# windows[64].container: the control in real containers; needs a display, which Xvfb gives
# (one for the prefix's whole life, see run_container.sh). Off only to skip the slow run.
# windows[64].build: one cross build of every Windows target of the architecture, which
# every test below needs (a CTest fixture, so that `ctest -R windows.server` builds first);
# its output goes to a log file that a failure names.
function(tarvik_windows_tests prefix architecture)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${prefix})
  add_test(NAME ${prefix}.build
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/build_servers.sh ${PROJECT_SOURCE_DIR} ${work} ${architecture})
  set_tests_properties(${prefix}.build PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE FIXTURES_SETUP ${prefix}.built)
  if(EXISTS /usr/bin/python3 AND TARGET tarvik-gen)
    add_test(NAME ${prefix}.server
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run.sh
        ${PROJECT_SOURCE_DIR} ${work} $<TARGET_FILE:tarvik-gen> ${architecture})
    set_tests_properties(${prefix}.server PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE FIXTURES_REQUIRED ${prefix}.built)
  endif()
  if(TARVIK_TEST_CONTAINERS AND TARVIK_TEST_XVFB AND TARGET tarvik_app)
    add_test(NAME ${prefix}.container
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_container.sh
        ${PROJECT_SOURCE_DIR} ${work} $<TARGET_FILE:tarvik_app> ${architecture})
    set_tests_properties(${prefix}.container PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE FIXTURES_REQUIRED ${prefix}.built)
  endif()
endfunction()

if(TARVIK_TEST_WINE AND TARVIK_TEST_MINGW)
  tarvik_windows_tests(windows x86)
endif()
if(TARVIK_TEST_WINE AND TARVIK_TEST_WINE64 AND TARVIK_TEST_MINGW64)
  tarvik_windows_tests(windows64 x64)
endif()

# windows.installer: the package of both servers, installed and removed in a 64-bit
# prefix. It builds in the folders of windows.server and windows64.server.
find_program(TARVIK_TEST_WIXL wixl)
find_program(TARVIK_TEST_MSIBUILD msibuild)
if(TARVIK_TEST_WINE AND TARVIK_TEST_WINE64 AND TARVIK_TEST_MINGW AND TARVIK_TEST_MINGW64 AND TARVIK_TEST_WIXL
   AND TARVIK_TEST_MSIBUILD AND EXISTS /usr/bin/python3 AND TARGET tarvik-gen)
  add_test(NAME windows.installer
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_installer.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows-installer
      ${CMAKE_CURRENT_BINARY_DIR}/windows/build ${CMAKE_CURRENT_BINARY_DIR}/windows64/build
      $<TARGET_FILE:tarvik-gen>)
  set_tests_properties(windows.installer PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE
    FIXTURES_REQUIRED "windows.built;windows64.built")
endif()

# windows.user-registration: both servers registered for the current user in one 64-bit
# prefix, each in its own view, each removed on its own.
if(TARVIK_TEST_WINE AND TARVIK_TEST_WINE64 AND TARVIK_TEST_MINGW AND TARVIK_TEST_MINGW64 AND EXISTS /usr/bin/python3
   AND TARGET tarvik-gen)
  add_test(NAME windows.user-registration
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_user_registration.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows-user-registration
      ${CMAKE_CURRENT_BINARY_DIR}/windows/build ${CMAKE_CURRENT_BINARY_DIR}/windows64/build
      $<TARGET_FILE:tarvik-gen>)
  set_tests_properties(windows.user-registration PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE
    FIXTURES_REQUIRED "windows.built;windows64.built")
endif()

# Every golden transcript, and generated scripts, through tarvik.exe driving the
# real server in a container under Wine and Xvfb, compared with the headless host.
if(TARVIK_TEST_CONTAINERS AND TARVIK_TEST_WINE AND TARVIK_TEST_MINGW AND TARVIK_TEST_XVFB AND EXISTS /usr/bin/python3
   AND TARGET tarvik_app)
  set(TARVIK_GOLDEN_RANDOM_SCRIPTS 300 CACHE STRING "Generated scripts that windows.golden runs through both hosts")
  add_test(NAME windows.golden
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_golden.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/windows $<TARGET_FILE:tarvik_app> ${TARVIK_GOLDEN_RANDOM_SCRIPTS})
  set_tests_properties(windows.golden PROPERTIES TIMEOUT 4800 RUN_SERIAL TRUE FIXTURES_REQUIRED windows.built)
endif()

# The comparer's rules: what they let pass and what they must not hide (no Wine needed).
if(EXISTS /usr/bin/python3)
  add_test(NAME windows.compare COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/compare_transcripts_test.py Win32Rules)
endif()
