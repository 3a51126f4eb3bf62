#!/usr/bin/python3
"""Checks Tarvikon.ocx as a file: a DLL for the machine asked for (PE32 for x86, the
default; PE32+ for x64), its exports against the generated module-definition file,
its resources byte for byte against the generated .res file, its version strings,
and no runtime DLL of the compiler among its imports.

usage: check_pe.py Tarvikon.ocx Tarvikon.def Tarvikon.res [x86|x64]
"""
import struct
import sys

import pefile

# What Windows itself provides: the server may depend on nothing else.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "oleaut32.dll", "ole32.dll", "msvcrt.dll",
               "gdi32.dll", "oleacc.dll"}

# The machine field and the optional header's magic of each architecture.
MACHINES = {"x86": (0x14C, 0x10B), "x64": (0x8664, 0x20B)}
# The four entry points of an in-process server, and DllInstall for per-user registration.
EXPORTS = {"DllCanUnloadNow": 1, "DllGetClassObject": 2, "DllRegisterServer": 3, "DllUnregisterServer": 4,
           "DllInstall": 5}
# Functions that first came with Windows Vista: a file importing any of them must say 6.0 in its header.
VISTA_FUNCTIONS = {"RegDeleteTreeW", "RegDeleteTreeA", "GetTickCount64", "InitializeCriticalSectionEx",
                   "InitOnceExecuteOnce", "InitializeSRWLock", "AcquireSRWLockExclusive",
                   "InitializeConditionVariable", "SleepConditionVariableCS", "CreateEventExW",
                   "GetFileInformationByHandleEx", "SetFileInformationByHandle"}
# The oldest system the server runs on, as docs/windows.md states it.
MINIMUM_VERSION = (6, 0)

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def read_identifier(data, at):
    """A .res type or name: 0xFFFF and a number, or a zero-terminated UTF-16 text."""
    (first,) = struct.unpack_from("<H", data, at)
    if first == 0xFFFF:
        (number,) = struct.unpack_from("<H", data, at + 2)
        return number, at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_res(path):
    """{(type, name, language): bytes} of a 32-bit .res file."""
    data = open(path, "rb").read()
    resources = {}
    at = 0
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = read_identifier(data, at + 8)
        name, after = read_identifier(data, after)
        after = (after + 3) & ~3
        _, _, language = struct.unpack_from("<IHH", data, after)
        body = data[at + header:at + header + size]
        if size:
            resources[(kind, name, language)] = body
        at = (at + header + size + 3) & ~3
    return resources


def pe_resources(pe):
    resources = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        kind_id = str(kind.name) if kind.name is not None else kind.id
        for name in kind.directory.entries:
            name_id = str(name.name) if name.name is not None else name.id
            for language in name.directory.entries:
                entry = language.data.struct
                resources[(kind_id, name_id, language.id)] = pe.get_data(entry.OffsetToData, entry.Size)
    return resources


def check_exports(pe, def_path):
    # "NAME = NAME@BYTES @ORDINAL PRIVATE" (32-bit) or "NAME @ORDINAL PRIVATE" (64-bit).
    expected = {}
    for line in open(def_path, encoding="utf-8"):
        ordinal = next((part for part in line.split()[1:] if part.startswith("@") and part[1:].isdigit()), None)
        if ordinal is not None:
            expected[line.split()[0]] = int(ordinal[1:])
    actual = {e.name.decode(): e.ordinal for e in pe.DIRECTORY_ENTRY_EXPORT.symbols}
    expect(actual == expected, f"exports {actual}, want {expected}")
    expect(expected == EXPORTS, f"the module-definition file lists {expected}, want {EXPORTS}")
    name = pe.get_string_at_rva(pe.DIRECTORY_ENTRY_EXPORT.struct.Name).decode()
    expect(name == "Tarvikon.ocx", f"export name {name}")


def check_version_strings(pe, expected_bytes):
    tables = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
    expect(list(tables) == ["040A04B0"], f"string tables {list(tables)}")
    strings = tables.get("040A04B0", {})
    # Every key of the generated block is present with the same text.
    for key, value in strings.items():
        expect(key.encode("utf-16-le") in expected_bytes, f"version key {key} not in the description")
        expect(value.encode("utf-16-le") in expected_bytes, f"version value {key}={value} not in the description")
    expect(strings.get("OriginalFilename") == "Tarvikon.ocx", "OriginalFilename")
    expect("OLESelfRegister" in strings, "OLESelfRegister")
    fixed = pe.VS_FIXEDFILEINFO[0]
    expect((fixed.FileVersionMS, fixed.FileVersionLS) == (0x20000, 0), "file version 2.0.0.0")
    expect(fixed.FileOS == 0x4 and fixed.FileType == 0x2, "file OS and type")


def check_header(pe, imported):
    """The header names the oldest system the imports allow, and the file carries no symbols."""
    header = pe.OPTIONAL_HEADER
    subsystem = (header.MajorSubsystemVersion, header.MinorSubsystemVersion)
    system = (header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)
    expect(subsystem == MINIMUM_VERSION, f"subsystem version {subsystem}, want {MINIMUM_VERSION}")
    expect(system == MINIMUM_VERSION, f"operating system version {system}, want {MINIMUM_VERSION}")
    newer = sorted(imported & VISTA_FUNCTIONS)
    expect(not newer or subsystem >= (6, 0), f"imports {newer} of Windows Vista, header says {subsystem}")
    expect(pe.FILE_HEADER.PointerToSymbolTable == 0 and pe.FILE_HEADER.NumberOfSymbols == 0,
           f"{pe.FILE_HEADER.NumberOfSymbols} symbols: not stripped")
    debug = [s.Name.rstrip(b"\0").decode() for s in pe.sections if s.Name.startswith(b"/") or
             s.Name.startswith(b".debug")]
    expect(not debug, f"debug sections {debug}: not stripped")


def main(ocx, def_path, res_path, machine="x86"):
    pe = pefile.PE(ocx)
    expect((pe.FILE_HEADER.Machine, pe.OPTIONAL_HEADER.Magic) == MACHINES[machine], f"not a {machine} image")
    expect(pe.is_dll(), "not a DLL")
    check_exports(pe, def_path)

    imports = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
    expect(imports <= SYSTEM_DLLS, f"imports beyond the system's: {sorted(imports - SYSTEM_DLLS)}")
    imported = {i.name.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT for i in entry.imports if i.name}
    check_header(pe, imported)

    expected = read_res(res_path)
    actual = pe_resources(pe)
    expect(set(actual) == set(expected), f"resources {sorted(map(str, actual))}, want {sorted(map(str, expected))}")
    for key, body in expected.items():
        expect(actual.get(key) == body, f"resource {key} differs from the description")
    version = next((body for (kind, _, _), body in expected.items() if kind == 16), b"")
    check_version_strings(pe, version)

    for failure in failures:
        print("check_pe:", failure, file=sys.stderr)
    print(f"check_pe: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
