#!/usr/bin/env bash
# The installers under Wine: builds both packages (the 32-bit build's installer target,
# which builds the 64-bit server in its own folder), checks their names, templates and the
# servers' versions in their File tables, then installs each in a fresh prefix of its
# Windows (the x64 package in a 64-bit prefix, the x86 one in a 32-bit prefix) with the
# system's installer, finds the files and the registration in each view, creates the
# control from the script host of each bitness the package serves, removes the package,
# and compares the whole registry and the prefix's files with what they were.
# usage: run_installer.sh SOURCE_DIR WORK_DIR X86_BUILD X64_BUILD TARVIK_GEN
set -euo pipefail
source_dir=$1
work=$2
x86_build=$3
x64_build=$4
tarvik_gen=$5
source "$source_dir/tests/windows/wine_helpers.sh"
mkdir -p "$work"

# A folder made here is a Ninja build, as the presets make them; one that another test
# made keeps its generator.
generator=()
[[ -f $x86_build/CMakeCache.txt ]] || generator=(-G Ninja)
cmake -S "$source_dir" -B "$x86_build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DTARVIK_WINDOWS64_DIR="$x64_build" >/dev/null
cmake --build "$x86_build" --parallel "$(nproc)" --target installer
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$x86_build/CMakeCache.txt")
packages=$x86_build/server/win32/installer
x86_package=$packages/Tarvikon-$version-x86.msi
x64_package=$packages/Tarvikon-$version-x64.msi
"$tarvik_gen" registry "$work/Tarvikon.reg"

# Each package's template, and each file's version and language as its server's own
# version resource says them: Windows Installer replaces and repairs a file by them.
check_package() {
  local package=$1 template=$2
  shift 2
  msiinfo suminfo "$package" | grep -qx "Template: $template;1033" || {
    echo "$package: not a $template package" >&2
    return 1
  }
  msiinfo export "$package" File >"$work/File.idt"
  "$python" - "$work/File.idt" "$@" <<'PYTHON'
import sys
import pefile

rows = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()[3:]]
files = {row[0]: (row[4], row[5]) for row in rows}
expected = {}
for pair in sys.argv[2:]:
    file_id, server = pair.split("=", 1)
    pe = pefile.PE(server)
    fixed = pe.VS_FIXEDFILEINFO[0]
    version = "%d.%d.%d.%d" % (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    # The first translation, "0xLANG 0xCODEPAGE".
    language = next(str(int(info.Var[0].entry[b"Translation"].split()[0], 16))
                    for info in pe.FileInfo[0] if info.Key == b"VarFileInfo")
    expected[file_id] = (version, language)
if files != expected:
    sys.exit("File table %s, the servers' version resources %s" % (files, expected))
PYTHON
}
[[ -f $x86_package && -f $x64_package ]]
check_package "$x86_package" Intel TarvikonX86="$x86_build/server/win32/Tarvikon.ocx"
check_package "$x64_package" x64 TarvikonX86="$x86_build/server/win32/Tarvikon.ocx" \
  TarvikonX64="$x64_build/server/win32/Tarvikon.ocx"

files() { (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort); }

# install_and_remove PACKAGE ARCHITECTURE FOLDER:LOADER...: the package in a fresh prefix
# of the architecture, each server expected in FOLDER (under drive C) and used from the
# script host of LOADER's bitness.
install_and_remove() {
  local package=$1 architecture=$2
  shift 2
  local here=$work/$architecture
  mkdir -p "$here"
  use_architecture "$architecture"
  make_prefix "$here/wine-prefix"
  hold_server

  # The script hosts register their own type library the first time they run: that
  # happens before the first picture, so it is not taken for the package's.
  printf 'WScript.Echo "ready"\r\n' >"$here/ready.vbs"
  local server folder loader
  for server in "$@"; do
    "${server#*:}" cscript //nologo "$(winepath -w "$here/ready.vbs")" >/dev/null
  done
  export_registry "$here/before.reg"
  files >"$here/before.files"

  "$WINE" msiexec /i "$(winepath -w "$package")" /qn
  # Each server in its folder, registered in the view of its bitness: reg.exe of each
  # bitness reads its own view.
  for server in "$@"; do
    folder=${server%%:*}
    loader=${server#*:}
    test -f "$WINEPREFIX/drive_c/$folder/Tarvikon.ocx"
    WINE=$loader check_registry present "$work/Tarvikon.reg" "C:\\${folder//\//\\}\\Tarvikon.ocx"
    run_script_client "$loader" dmy
  done

  "$WINE" msiexec /x "$(winepath -w "$package")" /qn
  export_registry "$here/after.reg"
  files >"$here/after.files"
  # The installer's own bookkeeping keys and folder, made on its first run, stay, empty.
  registry_diff same "$here/before.reg" "$here/after.reg" \
    '^HKEY_LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion)\\Installer(\\|$)'
  local added removed
  added=$(comm -13 "$here/before.files" "$here/after.files" | grep -vx './windows/Installer' || true)
  removed=$(comm -23 "$here/before.files" "$here/after.files")
  if [[ -n $added || -n $removed || -n $(ls -A "$WINEPREFIX/drive_c/windows/Installer" 2>/dev/null) ]]; then
    printf '%s: files left or gone after the removal:\n%s\n%s\n' "$package" "$added" "$removed" >&2
    return 1
  fi
  wineserver -k || true
  rm -rf "$WINEPREFIX"
  echo "installer: $(basename "$package") installed, used and removed without a trace"
}
trap finish_prefix EXIT

use_architecture x64
wine64=$WINE
install_and_remove "$x64_package" x64 "Program Files/Tarvikon:$wine64" "Program Files (x86)/Tarvikon:wine"
install_and_remove "$x86_package" x86 "Program Files/Tarvikon:wine"
