# The executable's pieces that need no terminal: the script language and its
# host, the demo's form and its text layout, tested on their own.
if(TARGET tarvik_app)
  set(app ${PROJECT_SOURCE_DIR}/apps/tarvik)
  add_executable(tarvik_app_tests
    apps/script_parser_test.cpp
    apps/script_host_test.cpp
    apps/demo_wrap_test.cpp
    apps/demo_form_test.cpp
    ${app}/script_host.cpp
    ${app}/demo_log.cpp
    ${app}/demo_text.cpp
    ${app}/demo_form.cpp)
  target_link_libraries(tarvik_app_tests PRIVATE tarvik tarvik_script GTest::gtest GTest::gtest_main GTest::gmock)
  # The tests name the program's headers by their bare names, as its sources do.
  target_include_directories(tarvik_app_tests PRIVATE ${app})
  gtest_discover_tests(tarvik_app_tests TEST_PREFIX app. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
endif()
