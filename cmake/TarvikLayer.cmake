# The settings every layer of the library shares, so that a folder's CMakeLists.txt says only
# what is its own: which layers it links and what it defines.
#
# A layer is one folder: its sources are the folder's *.cpp, its public headers are under the
# folder's include/ (included as <tarvik/...>, installed), and the headers beside the sources
# are its own, included by their bare names and never installed. Its target links only the
# layers it may use, so a header of a layer it does not link is not on its include path.

# tarvik_add_layer_part(NAME): the current folder as a part of a layer, an object library
# tarvik_NAME that the layer takes in whole (tarvik_add_layer's PARTS). It is compiled against
# only what it links itself, so it cannot reach the rest of its layer, and it is installed as
# that layer, in the layer's library and header set.
function(tarvik_add_layer_part name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarvik_${name} OBJECT ${sources})
  if(BUILD_SHARED_LIBS)
    set_target_properties(tarvik_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_compile_features(tarvik_${name} PUBLIC cxx_std_20)
  target_include_directories(tarvik_${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>)
  set_property(GLOBAL APPEND PROPERTY TARVIK_LAYER_TARGETS tarvik_${name})
endfunction()

# tarvik_add_layer(NAME [PARTS part...]): the current folder as the library tarvik_NAME,
# tarvik::NAME to its users, with the parts' objects and public headers in it.
function(tarvik_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" PARTS)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarvik_${name} ${sources})
  add_library(tarvik::${name} ALIAS tarvik_${name})
  # A shared library is named for the major version (libtarvik_NAME.so.2), the one a
  # consumer's package check accepts, and finds the layers below it beside itself.
  set_target_properties(tarvik_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME tarvik_${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  if(BUILD_SHARED_LIBS AND NOT APPLE AND NOT WIN32)
    set_target_properties(tarvik_${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  target_compile_features(tarvik_${name} PUBLIC cxx_std_20)
  set(header_dirs ${CMAKE_CURRENT_SOURCE_DIR}/include)
  foreach(part ${layer_PARTS})
    target_sources(tarvik_${name} PRIVATE $<TARGET_OBJECTS:tarvik_${part}>)
    get_target_property(part_dir tarvik_${part} SOURCE_DIR)
    list(APPEND header_dirs ${part_dir}/include)
  endforeach()
  set(headers)
  foreach(dir ${header_dirs})
    file(GLOB_RECURSE dir_headers CONFIGURE_DEPENDS ${dir}/*.hpp)
    list(APPEND headers ${dir_headers})
  endforeach()
  target_sources(tarvik_${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${header_dirs} FILES ${headers})
  set_property(GLOBAL APPEND PROPERTY TARVIK_LAYERS tarvik_${name})
  set_property(GLOBAL APPEND PROPERTY TARVIK_LAYER_TARGETS tarvik_${name})
endfunction()
