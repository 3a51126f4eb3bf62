#!/usr/bin/env bash
# Both servers registered for the current user in one 64-bit prefix: each bitness keeps
# its class and interface keys in its own view of the user's classes (the 32-bit
# server's under Wow6432Node, as the system keeps machine-wide ones), the two share the
# ProgID and the type library's key, and removing either takes only its own keys.
# Afterwards the registry is as it was before, key for key.
# usage: run_user_registration.sh SOURCE_DIR WORK_DIR X86_BUILD X64_BUILD TARVIK_GEN
set -euo pipefail
source_dir=$1
work=$2
x86_build=$3
x64_build=$4
tarvik_gen=$5
source "$source_dir/tests/windows/wine_helpers.sh"
use_architecture x64
wine32=wine
wine64=$WINE

ocx32=$x86_build/server/win32/Tarvikon.ocx
ocx64=$x64_build/server/win32/Tarvikon.ocx
require_built "$ocx32" "$ocx64"
mkdir -p "$work"
"$tarvik_gen" registry "$work/Tarvikon.reg"
clsid=$(sed -n 's/^\[HKEY_CLASSES_ROOT\\CLSID\\\({[^}\\]*}\)\]$/\1/p' "$work/Tarvikon.reg" | head -n 1)
library=$(grep -A1 '\\TypeLib\]$' "$work/Tarvikon.reg" | sed -n 's/^@="\({.*}\)"$/\1/p' | head -n 1)

trap finish_prefix EXIT
make_prefix "$work/wine-prefix"
hold_server
path32=$(winepath -w "$ocx32")
path64=$(winepath -w "$ocx64")
user='HKCU\Software\Classes'

# The default value of a key, as the 64-bit reg.exe reads it (the user's classes as
# stored, in every view); "absent" when there is no such key.
default_of() {
  local out
  out=$("$wine64" reg query "$1" /ve 2>/dev/null) || { echo absent; return; }
  sed -n 's/^ *(Default) *REG_SZ *//p' <<<"$out" | tr -d '\r'
}
expect() {  # WHAT ACTUAL WANTED
  [[ $2 == "$3" ]] && return
  echo "$1: $2, want $3" >&2
  exit 1
}
# The 64-bit server's registration, whole, where 64-bit processes look for it.
expect_64_whole() { WINE=$wine64 check_registry present "$work/Tarvikon.reg" "$path64" "$user"; }
expect_32_classes() {
  expect "32-bit InprocServer32" "$(default_of "$user\\Wow6432Node\\CLSID\\$clsid\\InprocServer32")" "$path32"
  expect "32-bit ProgID" "$(default_of "$user\\Wow6432Node\\CLSID\\$clsid\\ProgID")" Tarvikon.Tarvik
  expect "32-bit type library" "$(default_of "$user\\TypeLib\\$library\\5.0\\0\\win32")" "$path32"
  expect "shared ProgID" "$(default_of "$user\\Tarvikon.Tarvik\\CLSID")" "$clsid"
}

export_registry "$work/before.reg"
"$wine32" regsvr32 /s /n /i:user "$ocx32"
"$wine64" regsvr32 /s /n /i:user "$ocx64"
expect_64_whole
expect_32_classes

# The 32-bit one goes: the 64-bit one keeps every key, the shared ones included.
"$wine32" regsvr32 /u /s /n /i:user "$ocx32"
expect_64_whole
expect "32-bit class after its removal" "$(default_of "$user\\Wow6432Node\\CLSID\\$clsid")" absent
expect "32-bit type library after its removal" "$(default_of "$user\\TypeLib\\$library\\5.0\\0\\win32")" absent

# And the other way round.
"$wine32" regsvr32 /s /n /i:user "$ocx32"
"$wine64" regsvr32 /u /s /n /i:user "$ocx64"
expect_32_classes
expect "64-bit class after its removal" "$(default_of "$user\\CLSID\\$clsid")" absent
expect "64-bit type library after its removal" "$(default_of "$user\\TypeLib\\$library\\5.0\\0\\win64")" absent

"$wine32" regsvr32 /u /s /n /i:user "$ocx32"
export_registry "$work/after.reg"
registry_diff same "$work/before.reg" "$work/after.reg"
echo "both bitnesses registered for the user, each removed on its own"
