# Builds one Windows Installer package from a stage that tarvik-gen has filled (Tarvikon.wxs
# and the registration tables) and the servers it holds.
# usage: cmake -DPACKAGE=x86|x64 -DSTAGE=DIR -DOUTPUT=FILE -DX86_SERVER=FILE [-DX64_SERVER=FILE]
#              -DWIXL=PROGRAM -DMSIBUILD=PROGRAM -P build_package.cmake
# wixl leaves the File table's Version and Language empty, and an unversioned file is
# replaced and repaired by its dates and hashes: each file's are filled in here from its
# own version resource.

# The version and the language of a Windows file, from the fixed part of its version
# resource (VS_VERSION_INFO) and its first translation, found by their keys.
function(read_version_resource file version_var language_var)
  file(READ ${file} bytes HEX)
  # UTF-16 "VS_VERSION_INFO", its terminator and the padding to 32 bits, then the fixed
  # part's signature 0xFEEF04BD; its 3rd and 4th 32-bit fields are the file version.
  string(REGEX MATCH "560053005f00560045005200530049004f004e005f0049004e0046004f0000000000bd04effe........(........)(........)"
         fixed "${bytes}")
  if(NOT fixed)
    message(FATAL_ERROR "${file} has no version resource")
  endif()
  set(words)
  foreach(dword IN ITEMS "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    # Little-endian: the high word is the last two bytes.
    string(SUBSTRING ${dword} 0 2 b0)
    string(SUBSTRING ${dword} 2 2 b1)
    string(SUBSTRING ${dword} 4 2 b2)
    string(SUBSTRING ${dword} 6 2 b3)
    math(EXPR high "0x${b3}${b2}")
    math(EXPR low "0x${b1}${b0}")
    list(APPEND words ${high} ${low})
  endforeach()
  list(JOIN words "." version)
  # UTF-16 "Translation", its terminator and padding, then the language and code page.
  string(REGEX MATCH "5400720061006e0073006c006100740069006f006e0000000000(..)(..)" translation "${bytes}")
  if(NOT translation)
    message(FATAL_ERROR "${file} has no translation in its version resource")
  endif()
  math(EXPR language "0x${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
  set(${version_var} ${version} PARENT_SCOPE)
  set(${language_var} ${language} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${STAGE}/x86)
file(COPY_FILE ${X86_SERVER} ${STAGE}/x86/Tarvikon.ocx)
if(PACKAGE STREQUAL "x64")
  file(MAKE_DIRECTORY ${STAGE}/x64)
  file(COPY_FILE ${X64_SERVER} ${STAGE}/x64/Tarvikon.ocx)
endif()
file(REMOVE ${OUTPUT})

# The source names the servers' files relative to the folder it is built in.
execute_process(COMMAND ${WIXL} -a ${PACKAGE} -D Package=${PACKAGE} -o ${OUTPUT} Tarvikon.wxs
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

# The registration actions, in the places of the installer's standard sequence: the type
# libraries before the registry values, which settle the interface keys, as the server's
# own registration does; the removals before the files go.
set(queries)
foreach(action IN ITEMS
    UnregisterTypeLibraries=2300 RemoveRegistryValues=2600 UnregisterClassInfo=2700
    UnregisterProgIdInfo=2900 RegisterClassInfo=4600 RegisterProgIdInfo=4800
    RegisterTypeLibraries=4900 WriteRegistryValues=5000)
  string(REPLACE "=" ";" pair ${action})
  list(GET pair 0 name)
  list(GET pair 1 sequence)
  list(APPEND queries -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('${name}', ${sequence})")
endforeach()
file(READ ${STAGE}/Tarvikon.wxs source)
string(REGEX MATCHALL "<File Id=\"[^\"]+\"[^>]* Source=\"[^\"]+\"" files "${source}")
foreach(element IN LISTS files)
  string(REGEX MATCH "Id=\"([^\"]+)\"[^>]* Source=\"([^\"]+)\"" parts "${element}")
  set(id ${CMAKE_MATCH_1})
  # The source holds every server; the stage, the ones this package carries.
  if(NOT EXISTS ${STAGE}/${CMAKE_MATCH_2})
    continue()
  endif()
  read_version_resource(${STAGE}/${CMAKE_MATCH_2} version language)
  list(APPEND queries -q "UPDATE `File` SET `Version` = '${version}', `Language` = '${language}' WHERE `File` = '${id}'")
endforeach()
execute_process(COMMAND ${MSIBUILD} ${OUTPUT} -i Class.idt -i ProgId.idt -i TypeLib.idt -i Registry.idt ${queries}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
