# What both mingw-w64 cross builds share; the toolchain file of each sets
# TARVIK_MINGW_PREFIX, CMAKE_SYSTEM_PROCESSOR and TARVIK_WINE_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix flavour carries std::thread and friends; the win32 one does not.
find_program(CMAKE_CXX_COMPILER NAMES ${TARVIK_MINGW_PREFIX}-g++-posix ${TARVIK_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${TARVIK_MINGW_PREFIX}-gcc-posix ${TARVIK_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${TARVIK_MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The server and its tools carry their runtime inside: they depend on system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Build-time tools (the type-library builder, tarvik-gen) run under Wine, in a prefix of
# the build's own, kept quiet and without the install prompts for .NET and Gecko. The
# wrapper makes the prefix once and runs one step in it at a time: parallel make would
# otherwise start two Wine processes in a prefix that does not exist yet, and one of
# them fails while the other is still creating it.
find_program(TARVIK_WINE NAMES wine)
if(TARVIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/wine-step.sh ${TARVIK_WINE_ARCH} ${CMAKE_BINARY_DIR}/wine-prefix)
endif()

# GCC 12 reports false overlaps inside libstdc++'s std::string when it inlines at -O2
# (GCC bug 105329); the Linux compiler does not, so only this build silences it.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
