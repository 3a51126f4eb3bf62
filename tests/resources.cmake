# The generated server artefacts read back by the mingw-w64 resource tools, which we did not
# write: tarvik-gen writes them, windres decompiles and compiles them, and the tests in
# resources_test.cpp compare the outcome with the description. Without the tools, only the
# in-process tests of resources_test.cpp run.
find_program(TARVIK_WINDRES i686-w64-mingw32-windres)
find_program(TARVIK_DLLTOOL i686-w64-mingw32-dlltool)
if(TARVIK_WINDRES AND TARGET tarvik-gen)
  add_dependencies(tarvik_tests tarvik-gen)
  target_compile_definitions(tarvik_tests PRIVATE
    TARVIK_WINDRES="${TARVIK_WINDRES}"
    TARVIK_GEN="$<TARGET_FILE:tarvik-gen>")
  if(TARVIK_DLLTOOL)
    target_compile_definitions(tarvik_tests PRIVATE TARVIK_DLLTOOL="${TARVIK_DLLTOOL}")
  endif()
endif()
if(NOT TARVIK_WINDRES)
  message(STATUS "i686-w64-mingw32-windres not found: the resource round trips are left out")
endif()
