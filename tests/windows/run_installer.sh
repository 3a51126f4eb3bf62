#!/usr/bin/env bash
# The installer under Wine: builds Tarvikon.msi with both servers (the 32-bit build's
# installer target, which builds the 64-bit server in its own folder), installs it in a
# fresh 64-bit prefix with the system's installer, finds the registration in both views
# and both files, creates the control from the script host of each bitness, removes the
# package, and compares the whole registry and the prefix's files with what they were.
# usage: run_installer.sh SOURCE_DIR WORK_DIR X86_BUILD X64_BUILD TARVIK_GEN
set -euo pipefail
source_dir=$1
work=$2
x86_build=$3
x64_build=$4
tarvik_gen=$5
source "$source_dir/tests/windows/wine_helpers.sh"
mkdir -p "$work"

cmake -S "$source_dir" -B "$x86_build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DTARVIK_WINDOWS64_DIR="$x64_build" >/dev/null
cmake --build "$x86_build" -j2 --target installer
package=$x86_build/server/win32/installer/Tarvikon.msi
"$tarvik_gen" registry "$work/Tarvikon.reg"

use_architecture x64
trap 'wineserver -k || true' EXIT
make_prefix "$work/wine-prefix"
hold_server
drive=$WINEPREFIX/drive_c
files() { (cd "$drive" && find . | LC_ALL=C sort); }

# The script hosts register their own type library the first time they run: that
# happens before the first picture, so it is not taken for the package's.
printf 'WScript.Echo "ready"\r\n' >"$work/ready.vbs"
wine cscript //nologo "$(winepath -w "$work/ready.vbs")" >/dev/null
"$WINE" cscript //nologo "$(winepath -w "$work/ready.vbs")" >/dev/null
export_registry "$work/before.reg"
files >"$work/before.files"

"$WINE" msiexec /i "$(winepath -w "$package")" /qn
# Each server in its folder, registered in the view of its bitness: reg.exe of each
# bitness reads its own view.
folder64='C:\Program Files\Tarvikon'
folder32='C:\Program Files (x86)\Tarvikon'
test -f "$drive/Program Files/Tarvikon/Tarvikon.ocx"
test -f "$drive/Program Files (x86)/Tarvikon/Tarvikon.ocx"
WINE=$WINE check_registry present "$work/Tarvikon.reg" "$folder64\\Tarvikon.ocx"
WINE=wine check_registry present "$work/Tarvikon.reg" "$folder32\\Tarvikon.ocx"
run_script_client "$WINE" dmy
run_script_client wine mdy

"$WINE" msiexec /x "$(winepath -w "$package")" /qn
export_registry "$work/after.reg"
files >"$work/after.files"
# The installer's own bookkeeping keys and folder, made on its first run, stay, empty.
registry_diff same "$work/before.reg" "$work/after.reg" \
  '^HKEY_LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion)\\Installer(\\|$)'
added=$(comm -13 "$work/before.files" "$work/after.files" | grep -vx './windows/Installer' || true)
removed=$(comm -23 "$work/before.files" "$work/after.files")
if [[ -n $added || -n $removed || -n $(ls -A "$drive/windows/Installer" 2>/dev/null) ]]; then
  printf 'files left or gone after the removal:\n%s\n%s\n' "$added" "$removed" >&2
  exit 1
fi
echo "installer: installed, used and removed without a trace"
