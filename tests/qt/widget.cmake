# The widget users place (server/qt), under the offscreen platform: its properties, signals,
# bag and errors; a form compiled by uic; the Designer plugin loaded as Designer loads it.
if(NOT TARGET tarvik_qt_widget)
  return()
endif()
set(qt_tests ${CMAKE_CURRENT_SOURCE_DIR}/qt)
set(qt_offscreen ENVIRONMENT QT_QPA_PLATFORM=offscreen)

add_executable(tarvik_qt_widget_tests ${qt_tests}/widget_test.cpp ${qt_tests}/leak_suppressions.cpp)
set_target_properties(tarvik_qt_widget_tests PROPERTIES AUTOMOC ON)
target_link_libraries(tarvik_qt_widget_tests PRIVATE tarvik_qt_widget tarvik Qt6::Test GTest::gtest GTest::gtest_main)
target_compile_definitions(tarvik_qt_widget_tests PRIVATE TARVIK_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
gtest_discover_tests(tarvik_qt_widget_tests TEST_PREFIX qt.widget. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
  PROPERTIES ${qt_offscreen})

add_executable(tarvik_qt_form_test ${qt_tests}/date_form_test.cpp ${qt_tests}/date_form.ui ${qt_tests}/leak_suppressions.cpp)
set_target_properties(tarvik_qt_form_test PROPERTIES AUTOUIC ON)
target_link_libraries(tarvik_qt_form_test PRIVATE tarvik_qt_widget tarvik)
add_test(NAME qt.widget.uic_form COMMAND tarvik_qt_form_test)
set_tests_properties(qt.widget.uic_form PROPERTIES ${qt_offscreen})

if(TARGET tarvik_designer_plugin)
  find_package(Qt6 6.4 REQUIRED COMPONENTS UiPlugin)
  add_executable(tarvik_qt_plugin_test ${qt_tests}/designer_plugin_test.cpp ${qt_tests}/leak_suppressions.cpp)
  target_link_libraries(tarvik_qt_plugin_test PRIVATE Qt6::Widgets Qt6::UiPlugin)
  add_dependencies(tarvik_qt_plugin_test tarvik_designer_plugin)
  add_test(NAME qt.widget.designer_plugin COMMAND tarvik_qt_plugin_test $<TARGET_FILE:tarvik_designer_plugin>)
  set_tests_properties(qt.widget.designer_plugin PROPERTIES ${qt_offscreen})
endif()

# The pictures of docs/images (screenshot.sh runs it under Xvfb); built so it keeps building.
add_executable(tarvik_qt_screenshots ${qt_tests}/screenshots.cpp)
target_link_libraries(tarvik_qt_screenshots PRIVATE tarvik_qt_widget tarvik Qt6::Test)

# The Qt demo's form (apps/tarvik-qt), placed from the demo's settings or a form file.
if(TARGET tarvik_qt_app)
  set(qt_demo ${PROJECT_SOURCE_DIR}/apps/tarvik-qt)
  add_executable(tarvik_qt_demo_tests ${qt_tests}/demo_window_test.cpp ${qt_tests}/leak_suppressions.cpp
    ${qt_demo}/demo_window.cpp ${qt_demo}/demo_properties.cpp)
  set_target_properties(tarvik_qt_demo_tests PROPERTIES AUTOMOC ON)
  target_include_directories(tarvik_qt_demo_tests PRIVATE ${qt_demo})
  target_link_libraries(tarvik_qt_demo_tests PRIVATE tarvik_qt_widget tarvik tarvik_script GTest::gtest GTest::gtest_main)
  gtest_discover_tests(tarvik_qt_demo_tests TEST_PREFIX qt.demo. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    PROPERTIES ${qt_offscreen})
endif()
