# The terminal demo, driven through tmux: added only where tmux is installed.
find_program(TMUX_PROGRAM tmux)
if(TMUX_PROGRAM AND TARGET tarvik_app)
  add_test(NAME demo.tmux
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/demo/demo_test.sh $<TARGET_FILE:tarvik_app>)
  set_tests_properties(demo.tmux PROPERTIES TIMEOUT 120)
endif()
