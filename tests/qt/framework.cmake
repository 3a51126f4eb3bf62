# The Qt framework's own tests: GoogleTest on Qt's offscreen platform (no display needed).
if(TARGET tarvik_qt_framework)
  add_executable(tarvik_qt_framework_tests ${CMAKE_CURRENT_LIST_DIR}/qt_site_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leak_suppressions.cpp)
  target_link_libraries(tarvik_qt_framework_tests PRIVATE tarvik_qt_framework GTest::gtest Qt6::Widgets)
  gtest_discover_tests(tarvik_qt_framework_tests TEST_PREFIX qt.framework.
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen DISCOVERY_TIMEOUT 60)
endif()
