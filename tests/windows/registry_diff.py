#!/usr/bin/python3
"""Compares two whole-registry exports of `regedit /e` (UTF-16), key by key and value by value.

usage: registry_diff.py same BEFORE.reg AFTER.reg [EMPTY]
         every key and value as it was; keys that are new and empty may be left where
         their path matches EMPTY (a regular expression like PATTERN below)
       registry_diff.py within PATTERN BEFORE.reg AFTER.reg
         something changed, and only in keys whose path matches PATTERN (a regular
         expression, from the start of the path, case-insensitive)
"""
import re
import sys


def read_export(path):
    """{key path: [value lines]}; a value's continuation lines stay with it."""
    keys = {}
    current = None
    for line in open(path, encoding="utf-16").read().splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            keys[current] = []
        elif current is not None and line:
            keys[current].append(line)
    return keys


def changed_keys(before, after):
    return sorted(key for key in before.keys() | after.keys() if before.get(key) != after.get(key))


def main(mode, *args):
    if (mode, len(args)) not in {("same", 2), ("same", 3), ("within", 3)}:
        raise SystemExit(__doc__)
    if mode == "same":
        before, after = read_export(args[0]), read_export(args[1])
        empty = re.compile(args[2], re.IGNORECASE) if len(args) > 2 else None
    else:
        pattern = re.compile(args[0], re.IGNORECASE)
        before, after = read_export(args[1]), read_export(args[2])
    changed = changed_keys(before, after)
    failures = []
    if mode == "same":
        left = lambda key: key not in before and after.get(key) == [] and empty is not None and empty.match(key)
        failures = [f"{key}: {before.get(key)} -> {after.get(key)}" for key in changed if not left(key)]
    else:
        if not changed:
            failures.append("nothing changed")
        failures += [f"{key} changed outside {args[0]}" for key in changed if not pattern.match(key)]
    for failure in failures:
        print("registry_diff:", failure, file=sys.stderr)
    print(f"registry_diff ({mode}): {len(changed)} key(s) changed, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
