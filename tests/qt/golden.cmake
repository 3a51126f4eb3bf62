# Every golden transcript, and generated scripts, through `tarvik-qt run` on Qt's offscreen
# platform, compared with the golden files and with the headless host (no display needed).
if(TARGET tarvik_qt_app AND TARGET tarvik_app AND EXISTS /usr/bin/python3)
  set(TARVIK_QT_GOLDEN_RANDOM_SCRIPTS 300 CACHE STRING "Generated scripts that qt.golden runs through both hosts")
  add_test(NAME qt.golden
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_golden.sh
      ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/qt-golden
      $<TARGET_FILE:tarvik_app> $<TARGET_FILE:tarvik_qt_app> ${TARVIK_QT_GOLDEN_RANDOM_SCRIPTS})
  # The scripts run side by side within the test.
  set_tests_properties(qt.golden PROPERTIES TIMEOUT 900 PROCESSORS 6)
endif()

# The comparer's Qt rules: what they let pass and what they must not hide.
if(EXISTS /usr/bin/python3)
  add_test(NAME qt.compare
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/transcripts/compare_transcripts_test.py QtRules)
endif()
