# The files `tarvik run` and `tarvik demo` read and write, from the command line:
# folders, FIFOs, failed reads and a full transcript end with status 1 and a message.
if(TARGET tarvik_app)
  add_test(NAME files.cli
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/files/cli_test.sh $<TARGET_FILE:tarvik_app>)
  set_tests_properties(files.cli PROPERTIES TIMEOUT 120)
endif()
