# Golden transcripts: each tests/golden/NAME.tvk is run with `tarvik run`, and its
# transcript (standard output, then standard error and the exit status) must
# equal tests/golden/NAME.out. A failing test prints a unified diff.
if(TARGET tarvik_app)
  file(GLOB GOLDEN_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*.tvk)
  foreach(script ${GOLDEN_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME golden.${name}
      COMMAND ${CMAKE_COMMAND}
        -DTARVIK=$<TARGET_FILE:tarvik_app>
        -DSCRIPT=${script}
        -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/golden/${name}.out
        -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/golden/${name}.out
        -P ${CMAKE_CURRENT_SOURCE_DIR}/golden/compare.cmake)
  endforeach()
endif()
