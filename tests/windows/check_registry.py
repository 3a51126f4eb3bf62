#!/usr/bin/python3
"""Compares the registry under Wine with the registration data of the description.

usage: check_registry.py present|absent REGISTRY.reg SERVER_PATH [ROOT]
  REGISTRY.reg  the keys as written by `tarvik-gen registry` (REGEDIT4, %SERVER% for the path)
  SERVER_PATH   the server's Windows path, as the registration writes it
  ROOT          where the keys are looked for: HKCR (the default, machine-wide) or
                HKCU\Software\Classes (the current user's registration)
Runs reg.exe with the loader in $WINE (default wine): the 64-bit one reads the 64-bit view.
"""
import os
import re
import subprocess
import sys

WINE = os.environ.get("WINE", "wine")
root = "HKCR"

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def unquote(text):
    return re.sub(r"\\(.)", r"\1", text[1:-1])


def read_script(path, server):
    """[(key, {value name: data})] in writing order; '' names the default value."""
    keys = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("[HKEY_CLASSES_ROOT\\"):
            keys.append((line[len("[HKEY_CLASSES_ROOT\\"):-1], {}))
        elif "=" in line and keys:
            name, data = re.match(r'(@|"(?:[^"\\]|\\.)*")=("(?:[^"\\]|\\.)*")$', line).groups()
            keys[-1][1]["" if name == "@" else unquote(name)] = unquote(data).replace("%SERVER%", server)
    return keys


def query(key):
    """The values of a key, or None when it does not exist."""
    run = subprocess.run([WINE, "reg", "query", root + "\\" + key], capture_output=True, text=True,
                         encoding="utf-8", errors="replace")
    if run.returncode != 0:
        # A key that is not there (status 1; reg.exe says so on the console, not always in the
        # pipe), or Wine failing to start or finish the program, which must not pass for the
        # first: its status and whatever it said tell it apart.
        if run.returncode != 1 or (run.stderr.strip() and "Unable to find" not in run.stderr):
            failures.append(f"reg query {key} failed with status {run.returncode}: {run.stderr.strip()!r}")
        return None
    values = {}
    for line in run.stdout.splitlines():
        parts = re.split(r" {4}", line.strip("\r"))
        if len(parts) >= 3 and parts[0] == "" and parts[2].startswith("REG_"):
            name = "" if parts[1] == "(Default)" else parts[1]
            values[name] = parts[3] if len(parts) > 3 else ""
    return values


def main(mode, script, server, where="HKCR"):
    global root
    root = where
    keys = read_script(script, server)
    expect(len(keys) > 0, "no keys in the registration data")
    for key, values in keys:
        found = query(key)
        if mode == "absent":
            expect(found is None, f"{key} is still there")
            continue
        expect(found is not None, f"{key} is missing")
        for name, data in values.items():
            expect(found is not None and found.get(name) == data,
                   f"{key} [{name or '(Default)'}] = {None if found is None else found.get(name)!r}, want {data!r}")
    # The type library's own registration, which the system writes.
    library = next(values[""] for key, values in keys if key.endswith("\\TypeLib") and key.startswith("CLSID"))
    version = next(values[""] for key, values in keys if key.endswith("\\Version") and key.startswith("CLSID"))
    registered = query(f"TypeLib\\{library}\\{version}")
    expect((registered is not None) == (mode == "present"), f"TypeLib\\{library}\\{version} {mode}?")

    for failure in failures:
        print("check_registry:", failure, file=sys.stderr)
    print(f"check_registry ({mode} in {root}): {len(keys)} keys, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
