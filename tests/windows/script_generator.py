#!/usr/bin/env python3
"""Writes random `tarvik run` scripts: one or two controls driven by a host and
a user at random (property writes and reads, method calls, focus moves,
keystrokes, selections, resizes, saves and loads, host handlers, mode changes),
the same scripts for every seed.

`locale` lines set the order in which texts are read, at the start or between
commands; the real server follows the user's short-date pattern, which tarvik.exe
sets for the run.

Left out, because the real server cannot follow them (see docs/windows.md):
`today` after the first control (the server fixes today when it makes a control), resizes that are no
whole number of pixels, system colours for BackColor (the frame is read as
painted), and texts that the system's own number conversion reads otherwise.

With --plain the scripts press no key with a modifier (shift, ctrl): the real
EDIT selects and moves by words with them, after which the two hosts may part
(docs/windows.md, `modifier-keys`), so these scripts must agree to their end.

usage: script_generator.py [--plain] COUNT SEED FOLDER
"""
import random
import sys

DATES = ["1998-04-15", "2000-02-29", "2003-11-09", "1999-12-31", "2024-01-01"]
WRITES = {
    "Dia": ["1", "15", "28", "29", "30", "31", "0", "32", '"7"'],
    "Mes": ["1", "2", "4", "12", "13", "0"],
    "Año": ["1998", "2000", "1900", "99", "5", "10000"],
    "DigitosDiaMes": ["0", "1", "2", "3"],
    "DigitosAño": ["0", "1", "2", "4"],
    "Formato": ["0", "1", "2"],
    "Separador": ['"/"', '"-"', '"."', '""', '"ab"'],
    "Text": ['"15/4/1998"', '"29/2/2000"', '"31/2/1998"', '"abc"', '""', "#1999-12-31#", '"4/15/1998"', '"5/4/1998"',
             '"1998/4/5"', "Empty"],
    "Alignment": ["0", "1", "2", "3"],
    "AlignmentV": ["0", "1", "2"],
    "AutoSize": ["True", "False"],
    "Appearance": ["0", "1"],
    "BorderStyle": ["0", "1"],
    "BackColor": ["255", "16777215", "65280", "&HC0C0C0"],
    "ForeColor": ["0", "255", "&H80000008"],
    "Enabled": ["True", "False"],
    "Locked": ["True", "False"],
    "SelFocus": ["True", "False"],
    "Font": ['Font("Arial", 10)', 'Font("MS Sans Serif", 8.25, Bold)'],
    "SQL": ['"x"'],
    "Nada": ["1"],
}
READS = ["Text", "DText", "SQL", "Crystal", "SelStart", "Dia", "Mes", "Año", "Formato", "Separador",
         "DigitosDiaMes", "DigitosAño", "Enabled", "Locked", "BackColor", "ForeColor", "Font", "AutoSize", "Nada"]
TYPED = ["1", "5", "9", "0", "2", "3", "31", "12", "2000", "99", "a", " ", "/", "45"]
KEYS = ["Left", "Right", "Home", "End", "Delete", "Backspace", "Up", "Down", "Enter", "Esc", "Tab", "F1"]
HANDLERS = ["on {c}.Change get {c}.Text", "on {c}.KeyPress let KeyAscii 0", "on {c}.KeyDown let KeyCode 0",
            "on {c}.KeyPress let KeyAscii 57", "on {c}.Change get {c}.SelStart", "on {c}.KeyUp get {c}.Dia"]
LOCALES = ["dmy", "mdy", "ymd"]
SIZES = [(1965, 855), (3000, 900), (1500, 600), (600, 300), (2400, 1200)]


def script(rng, plain):
    lines = [f"today {rng.choice(DATES)}"]
    if rng.random() < 0.4:
        lines.append(f"locale {rng.choice(LOCALES)}")
    if rng.random() < 0.15:
        lines.append("mode design")
    controls = ["T1"] if rng.random() < 0.7 else ["T1", "T2"]
    lines += [f"new {c}" for c in controls]
    saved = []
    for _ in range(rng.randint(8, 30)):
        c = rng.choice(controls)
        kind = rng.choices(["set", "get", "call", "focus", "type", "key", "select", "show", "resize", "save",
                            "load", "on", "mode", "locale"],
                           [14, 12, 2, 8, 10, 9, 4, 3, 2, 2, 1, 2, 1, 1])[0]
        if kind == "set":
            prop = rng.choice(list(WRITES))
            lines.append(f"set {c}.{prop} {rng.choice(WRITES[prop])}")
        elif kind == "get":
            lines.append(f"get {c}.{rng.choice(READS)}")
        elif kind == "call":
            lines.append(rng.choice([f"call {c}.Reset", f"call {c}.Reset 5", f"call {c}.Acerca_De"]))
        elif kind == "focus":
            lines.append(f"focus {rng.choice([c + '.Text1', c + '.Text2', c + '.Text3', c, 'none'])}")
        elif kind == "type":
            lines.append(f'type "{rng.choice(TYPED)}"')
        elif kind == "key":
            key = rng.choice(KEYS)
            modifier = rng.choice([" shift", " ctrl"]) if rng.random() < 0.15 else ""
            lines.append(f"key {key}" + ("" if plain else modifier))
        elif kind == "select":
            lines.append(f"select {c}.Text{rng.randint(1, 3)} {rng.randint(0, 4)}" +
                         (f" {rng.randint(0, 4)}" if rng.random() < 0.5 else ""))
        elif kind == "show":
            lines.append(f"show {c}")
        elif kind == "resize":
            w, h = rng.choice(SIZES)
            lines.append(f"resize {c} {w} {h}")
        elif kind == "save":
            if rng.random() < 0.5:
                lines.append(f"save {c}")
            else:
                name = f"s{len(saved)}.bag"
                lines.append(f"save {c} {name}")
                saved.append(name)
        elif kind == "load" and saved and len(controls) < 4:
            name = f"T{len(controls) + 1}"
            controls.append(name)
            lines.append(f"load {name} {rng.choice(saved)}")
        elif kind == "on":
            lines.append(rng.choice(HANDLERS).format(c=c))
        elif kind == "mode":
            lines.append(f"mode {rng.choice(['run', 'design'])}")
        elif kind == "locale":
            lines.append(f"locale {rng.choice(LOCALES)}")
    return "\n".join(lines) + "\n"


def main():
    args = sys.argv[1:]
    plain = args[:1] == ["--plain"]
    if plain:
        args = args[1:]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    count, seed, folder = int(args[0]), int(args[1]), args[2]
    name = "plain" if plain else "random"
    for i in range(count):
        rng = random.Random(seed * 100003 + i)
        with open(f"{folder}/{name}{i:04d}.tvk", "w", encoding="utf-8") as f:
            f.write(script(rng, plain))
    return 0


if __name__ == "__main__":
    sys.exit(main())
