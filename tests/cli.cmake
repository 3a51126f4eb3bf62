# The command line's words: help, bad words and their exit statuses.
if(TARGET tarvik_app)
  add_test(NAME cli.words COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/cli_test.sh $<TARGET_FILE:tarvik_app>)
endif()
