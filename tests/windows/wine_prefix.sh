# Sourced by the Windows test scripts: the tool chain and Wine of one architecture,
# and a fresh prefix of the test's own.
#   use_architecture x86|x64   sets TOOLCHAIN, WINEARCH and WINE (the loader to run with)
#   make_prefix PREFIX         makes the prefix afresh and waits until Wine is done with it
# A prefix is made once, by one wineboot, before anything runs in it: two Wine programs
# started at once in a prefix that does not exist yet both try to make it, and one fails.

use_architecture() {
  case $1 in
    x86)
      TOOLCHAIN=$source_dir/cmake/mingw-i686.cmake
      export WINEARCH=win32
      WINE=wine ;;
    x64)
      TOOLCHAIN=$source_dir/cmake/mingw-x86_64.cmake
      export WINEARCH=win64
      # The 64-bit loader: Debian's `wine` is the 32-bit one, which runs a program named
      # without a path (regsvr32, cscript) from the 32-bit system folder.
      WINE=$(command -v wine64 || echo /usr/lib/wine/wine64) ;;
    *)
      echo "unknown architecture $1" >&2
      return 1 ;;
  esac
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

make_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null
  wineserver -w
}
