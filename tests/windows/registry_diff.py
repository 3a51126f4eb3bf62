#!/usr/bin/python3
"""Compares two whole-registry exports of `regedit /e` (UTF-16), key by key and value by value.

usage: registry_diff.py same BEFORE.reg AFTER.reg
         every key and value as it was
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
    pattern = re.compile(args[0], re.IGNORECASE) if mode == "within" else None
    before, after = read_export(args[-2]), read_export(args[-1])
    changed = changed_keys(before, after)
    failures = []
    if mode == "same":
        failures = [f"{key}: {before.get(key)} -> {after.get(key)}" for key in changed]
    elif mode == "within":
        if not changed:
            failures.append("nothing changed")
        failures += [f"{key} changed outside {args[0]}" for key in changed if not pattern.match(key)]
    else:
        raise SystemExit(__doc__)
    for failure in failures:
        print("registry_diff:", failure, file=sys.stderr)
    print(f"registry_diff ({mode}): {len(changed)} key(s) changed, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
