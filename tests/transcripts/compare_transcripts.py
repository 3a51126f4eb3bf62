#!/usr/bin/env python3
"""Compares the transcript a real host printed (tarvik.exe driving the server,
or tarvik-qt on the Qt back-end) with the one the headless host printed (or a
golden file), line for line, except where the two hosts cannot agree because
the real framework owns the behaviour. Each such difference is a rule of that
host below, listed in docs/windows.md and docs/qt.md; the comparison says which
rules it applied, to how many lines, so nothing is skipped silently.

With --lines-only no command lets the hosts part: only the line rules apply.

usage: compare_transcripts.py --host win32|qt [--lines-only] EXPECTED ACTUAL
exit: 0 equal, 1 different, 2 bad usage
"""
import difflib
import re
import sys

TWIPS_PER_PIXEL = 15  # the 96 pixels per inch of the test display


def whole_pixels(match):
    # The framework places windows in whole pixels, a half away from zero.
    numbers = [float(n) for n in match.group(2, 3, 4, 5)]
    rounded = [int(abs(n) / TWIPS_PER_PIXEL + 0.5) * (1 if n >= 0 else -1) * TWIPS_PER_PIXEL for n in numbers]
    return match.group(1) + " " + " ".join(str(n) for n in rounded)


# Line rules: (name, pattern, replacement or None to drop the line), applied to both transcripts.

# The geometry of `show` is the real framework's: it places widgets in whole pixels, its
# border takes its own room, and a box is as wide as the framework's fonts measure its text.
# Texts, selections, states and colours are compared.
SHOW_GEOMETRY = [
    ("show-geometry", re.compile(r"^(\s+\S+ surface) \S+ \S+ scale=\S+ (border=.*)$"), r"\1 W H scale=S \2"),
    ("show-geometry", re.compile(r"^(\s+\S+\.Picture1) \S+ \S+ \S+ \S+ (border=.*)$"), r"\1 L T W H \2"),
    ("show-geometry", re.compile(r'^(\s+\S+\.Text[123]) \S+ \S+ \S+ \S+ (".*)$'), r"\1 L T W H \2"),
]
# The About form is placed in whole pixels.
FORM_PIXELS = ("form-pixels", re.compile(r"^(\s+Form \S+ shown) (\S+) (\S+) (\S+) (\S+)$"), whole_pixels)
WIN32_LINE_RULES = SHOW_GEOMETRY + [
    # The labels are drawn on the frame and have no window to read.
    ("show-labels", re.compile(r"^\s+\S+\.Label[12] "), None),
    FORM_PIXELS,
    # The system's standard font object reports the font Wine realizes for a
    # description: "MS Sans Serif" reads back as the face that stands in for it,
    # a size as the nearest the pixels give.
    ("font-realized", re.compile(r'Font\("(?:[^"]|"")*", [0-9.]+'), 'Font(NAME, SIZE'),
]

# Fonts are compared as written: the Qt framework reads back the description it was given.
QT_LINE_RULES = SHOW_GEOMETRY + [
    # The labels are widgets of their own: their captions are compared, their places
    # and sizes are the framework's as the boxes' are.
    ("show-geometry", re.compile(r'^(\s+\S+\.Label[12]) \S+ \S+ \S+ \S+ (".*)$'), r"\1 L T W H \2"),
    FORM_PIXELS,
]


# Cut rules: commands after which the two hosts may part for the rest of the script. When
# the transcripts first differ in or after such a command's block of lines (in either
# transcript), they are taken as equal up to it. Each rule sees the command's block of
# lines in both transcripts.
def modifier_keys(left, right):
    # Shift and Ctrl make the real EDIT, and the Qt line edit, select and move by words.
    return re.match(r"^> key \S+( \S+)*( shift| ctrl| alt)", left[0], re.IGNORECASE) is not None


CUT_RULES = [("modifier-keys", modifier_keys)]

HOSTS = {
    "win32": (WIN32_LINE_RULES, CUT_RULES),
    "qt": (QT_LINE_RULES, CUT_RULES),
}


def blocks(lines):
    out = []
    for line in lines:
        if line.startswith("> ") or not out:
            out.append([line])
        else:
            out[-1].append(line)
    return out


def parting_rule(cut_rules, left, right, at):
    """The latest command up to block `at` after which a cut rule lets the hosts part."""
    for i in range(min(at, len(left) - 1, len(right) - 1), -1, -1):
        if left[i][0] != right[i][0]:
            continue
        for name, rule in cut_rules:
            if rule(left[i], right[i]):
                return name, i
    return None, None


def normalised(line_rules, lines, applied):
    out = []
    for line in lines:
        for name, pattern, replacement in line_rules:
            if not pattern.search(line):
                continue
            applied[name] = applied.get(name, 0) + 1
            if replacement is None:
                line = None
                break
            line = pattern.sub(replacement, line)
        if line is not None:
            out.append(line)
    return out


def usage():
    print(__doc__, file=sys.stderr)
    return 2


def main():
    args = sys.argv[1:]
    if args[:1] != ["--host"] or len(args) < 2 or args[1] not in HOSTS:
        return usage()
    line_rules, cut_rules = HOSTS[args[1]]
    args = args[2:]
    if args[:1] == ["--lines-only"]:
        cut_rules = []
        args = args[1:]
    if len(args) != 2:
        return usage()
    with open(args[0], encoding="utf-8") as f:
        expected = f.read().split("\n")
    with open(args[1], encoding="utf-8") as f:
        actual = f.read().split("\n")
    applied = {}
    left = [normalised(line_rules, block, applied) for block in blocks(expected)]
    right = [normalised(line_rules, block, applied) for block in blocks(actual)]
    if applied:
        print("rules applied: " + ", ".join(f"{name} ({count} lines)" for name, count in sorted(applied.items())))
    differing = next((i for i in range(max(len(left), len(right)))
                      if i >= len(left) or i >= len(right) or left[i] != right[i]), None)
    if differing is None:
        return 0
    rule, at = parting_rule(cut_rules, left, right, differing)
    if rule is not None:
        print(f"the hosts part after command {at} ({left[at][0]}) by rule {rule}")
        return 0
    left, right = sum(left, []), sum(right, [])
    sys.stdout.writelines(difflib.unified_diff([l + "\n" for l in left], [l + "\n" for l in right],
                                               args[0], args[1]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
