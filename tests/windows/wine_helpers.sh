# Sourced by the Windows test scripts (after setting source_dir and work): the tool chain
# and Wine of one architecture, a fresh prefix of the test's own, and the script client.
#   use_architecture x86|x64   sets TOOLCHAIN, WINEARCH and WINE (the loader to run with)
#   make_prefix PREFIX         makes the prefix afresh, waits until Wine is done with it, and
#                              gives its user the short-date pattern d/M/yyyy
#   set_user_date_order ORDER  the prefix user's short-date pattern, in the order dmy, mdy or ymd
#   finish_prefix              (the scripts' EXIT trap) stops the prefix's Wine and removes
#                              the prefix, which is over half a gigabyte; TARVIK_KEEP_PREFIX=1
#                              keeps it for a look after a failure
#   require_built FILE...      fails, naming build_servers.sh, when the cross build lacks one
#   hold_server                keeps the prefix's wineserver running until the script's
#                              `wineserver -k`: Debian's wineserver otherwise exits with its
#                              last program, and a program started while it shuts down may
#                              fail ("chdir to /tmp/wine-…/server-…: No such file or directory")
#   check_registry, registry_diff   the Python checks of tests/windows (the system's Python,
#                              for which Debian installs pefile)
#   export_registry FILE       the whole registry, as regedit exports it
#   run_script_client LOADER ORDER   runs tests/windows/tarvik_client.vbs in the script host
#                              of the loader's bitness (wine: 32-bit, wine64: 64-bit), with
#                              the user's short-date pattern set to ORDER (dmy or mdy) for
#                              it and back to dmy after; its output is printed whatever its
#                              outcome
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
  # The server reads dates by the user's short-date pattern, which Wine takes from the
  # Unix locale (M/d/yyyy in C or en_US): the tests fix it, as they fix their today.
  set_user_date_order dmy
  wineserver -w
}

# The user's short-date pattern of the prefix: dmy (d/M/yyyy), mdy (M/d/yyyy) or ymd (yyyy/M/d).
set_user_date_order() {
  local pattern
  case $1 in
    dmy) pattern=d/M/yyyy ;;
    mdy) pattern=M/d/yyyy ;;
    ymd) pattern=yyyy/M/d ;;
    *) echo "set_user_date_order: dmy, mdy or ymd, not $1" >&2; return 1 ;;
  esac
  "$WINE" reg add 'HKCU\Control Panel\International' /v sShortDate /d "$pattern" /f >/dev/null
}

hold_server() { wineserver -p; }

finish_prefix() {
  wineserver -k 2>/dev/null || true
  if [[ -n ${WINEPREFIX:-} && ${TARVIK_KEEP_PREFIX:-0} != 1 ]]; then
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
}

require_built() {
  local file
  for file in "$@"; do
    [[ -f $file ]] && continue
    echo "$file is missing: the cross build of tests/windows/build_servers.sh (test windows.build or windows64.build) did not make it" >&2
    return 1
  done
}

python=/usr/bin/python3
# reg.exe runs with the loader in WINE, and so reads the registry view of its bitness.
check_registry() { WINE=$WINE "$python" "$source_dir/tests/windows/check_registry.py" "$@"; }
registry_diff() { "$python" "$source_dir/tests/windows/registry_diff.py" "$@"; }
export_registry() { "$WINE" regedit /e "$(winepath -w "$1")"; }

# The script host reads its file in the system's ANSI code page (Wine's is 1252 in an
# English or C locale, and it reads no UTF-16): the UTF-8 source is converted for it.
# The user's short-date pattern is the date order the server reads texts by.
run_script_client() {
  local loader=$1 order=$2 status=0 output
  [[ $order == dmy || $order == mdy ]] || { echo "run_script_client: dmy or mdy, not $order" >&2; return 1; }
  WINE=$loader set_user_date_order "$order"
  iconv -f UTF-8 -t WINDOWS-1252 "$source_dir/tests/windows/tarvik_client.vbs" >"$work/tarvik_client.vbs"
  output=$(LC_ALL=C.UTF-8 "$loader" cscript //nologo "$(winepath -w "$work/tarvik_client.vbs")" "$order" 2>&1) || status=$?
  # Back to the prefix's own day-month-year, so that a registry compared later is as it was.
  WINE=$loader set_user_date_order dmy
  echo "script client, user date order $order, exit status $status:"
  printf '%s\n' "$output"
  # Wine's script host stops without a word and exits 0 at an unexpected script error.
  [[ $status -eq 0 ]] && grep -q '^PASS: the script client' <<<"$output"
}
