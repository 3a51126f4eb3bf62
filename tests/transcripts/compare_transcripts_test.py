#!/usr/bin/env python3
"""The comparer of the hosts' transcripts: what each real host's rules let pass, and what they
must not hide. A class per host; `compare_transcripts_test.py Win32Rules` runs one."""
import os
import subprocess
import sys
import tempfile
import unittest

COMPARER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "compare_transcripts.py")

HEADLESS_SHOW = """> show T1
  T1 surface 1965 855 scale=1905 border=1 enabled=True
  T1.Picture1 30 30 1905 795 border=0 back=16777215
  T1.Text1 15 -30 210 200 "15" sel=0,0 locked=False
  T1.Text2 330 -30 105 200 "4" sel=0,0 locked=False
  T1.Text3 540 -30 420 150 "1998" sel=0,0 locked=False
  T1.Label1 247.5 -30 60 195 "/"
  T1.Label2 457.5 -30 60 195 "/"
  T1 focus=none
"""
REAL_SHOW = """> show T1
  T1 surface 1965 855 scale=1935 border=1 enabled=True
  T1.Picture1 15 15 1935 825 border=0 back=16777215
  T1.Text1 15 -30 180 195 "15" sel=0,0 locked=False
  T1.Text2 285 -30 90 195 "4" sel=0,0 locked=False
  T1.Text3 465 -30 360 150 "1998" sel=0,0 locked=False
  T1 focus=none
"""
# Qt's widgets in their own places, the labels among them: they are compared but for their geometry.
QT_SHOW = REAL_SHOW.replace("  T1 focus=none\n", '  T1.Label1 225 -30 60 210 "/"\n  T1.Label2 405 -30 60 210 "/"\n'
                            "  T1 focus=none\n")

# What every real host's rules hold alike.
COMMON_CASES = [
    ("a form placed in whole pixels", "  Form AcercaDe shown 5100 4207.5 5160 3105\n",
     "  Form AcercaDe shown 5100 4215 5160 3105\n", 0),
    ("a form a pixel lower", "  Form AcercaDe shown 5100 4207.5 5160 3105\n",
     "  Form AcercaDe shown 5100 4230 5160 3105\n", 1),
    ("a form a pixel to the right", "  Form AcercaDe shown 5100 4207.5 5160 3105\n",
     "  Form AcercaDe shown 5115 4215 5160 3105\n", 1),
    ("an event more", "> type \"5\"\n  Event T1.Change\n", "> type \"5\"\n  Event T1.Change\n  Event T1.Change\n", 1),
    ("a message box missing", "> set T1.Dia 32\n  MsgBox \"x\"\n", "> set T1.Dia 32\n", 1),
    ("an error that left a handler", "> save T1\n  Unhandled T1.X 13: Type mismatch\n",
     "> save T1\n  Dia = 1\n", 1),
]


def compare(host, expected, actual, *options):
    with tempfile.TemporaryDirectory() as folder:
        paths = [os.path.join(folder, name) for name in ("expected.out", "actual.out")]
        for path, text in zip(paths, (expected, actual)):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, COMPARER, "--host", host, *options, *paths], capture_output=True, text=True).returncode


class Win32Rules(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("show from real windows: geometry and labels", HEADLESS_SHOW, REAL_SHOW, 0),
            ("a box text in show", HEADLESS_SHOW, REAL_SHOW.replace('"15"', '"16"'), 1),
            ("a selection in show", HEADLESS_SHOW, REAL_SHOW.replace('"4" sel=0,0', '"4" sel=1,0'), 1),
            ("the focus in show", HEADLESS_SHOW, REAL_SHOW.replace("focus=none", "focus=Text1"), 1),
            ("a realized font name", '  = Font("MS Sans Serif", 8.25, Bold)\n', '  = Font("Liberation Sans", 8.25, Bold)\n', 0),
            ("a font's style", '  = Font("MS Sans Serif", 8.25, Bold)\n', '  = Font("Liberation Sans", 8.25)\n', 1),
            ("a difference after a modifier key", "> key Home shift\n> get T1.SelStart\n  = 0\n",
             "> key Home shift\n> get T1.SelStart\n  = 2\n", 0),
            ("a difference before a modifier key", "> get T1.Dia\n  = 1\n> key Home shift\n",
             "> get T1.Dia\n  = 2\n> key Home shift\n", 1),
            ("another control's leaving test under a message box",
             "> set T1.Dia 32\n  MsgBox \"x\"\n  PropertyChanged T1.Dia\n> type \"4\"\n",
             "> set T1.Dia 32\n  MsgBox \"x\"\n  DataChanged T2\n  PropertyChanged T1.Dia\n> type \"4\"\n", 1),
            ("the focus after disabling a control", "> set T1.Enabled False\n> show T1\n  T1 focus=Text1\n",
             "> set T1.Enabled False\n> show T1\n  T1 focus=none\n", 1),
            ("a resize refused at the nesting bound missing", "> resize T1 0 15\n  Unhandled T1.Picture1_Resize 28: Out of stack space\n",
             "> resize T1 0 15\n", 1),
            ("a refusal at the nesting bound missing",
             "> set T1.Dia 5\n  Event T1.Change\n  Unhandled T1.Text1_Change 28: Out of stack space\n  PropertyChanged T1.Dia\n",
             "> set T1.Dia 5\n  Event T1.Change\n  PropertyChanged T1.Dia\n", 1),
        ]
        for name, expected, actual, status in cases + COMMON_CASES:
            with self.subTest(name):
                self.assertEqual(compare("win32", expected, actual), status)

    def test_lines_only(self):
        # No command lets the hosts part; the line rules still apply.
        self.assertEqual(compare("win32", "> key Home shift\n> get T1.SelStart\n  = 0\n",
                                 "> key Home shift\n> get T1.SelStart\n  = 2\n", "--lines-only"), 1)
        self.assertEqual(compare("win32", HEADLESS_SHOW, REAL_SHOW, "--lines-only"), 0)


class QtRules(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("show from the widgets: geometry", HEADLESS_SHOW, QT_SHOW, 0),
            ("a box text in show", HEADLESS_SHOW, QT_SHOW.replace('"1998"', '"1999"'), 1),
            ("a selection in show", HEADLESS_SHOW, QT_SHOW.replace('"15" sel=0,0', '"15" sel=0,2'), 1),
            ("a box's lock in show", HEADLESS_SHOW, QT_SHOW.replace('"4" sel=0,0 locked=False', '"4" sel=0,0 locked=True'), 1),
            ("the frame's colour in show", HEADLESS_SHOW, QT_SHOW.replace("back=16777215", "back=0"), 1),
            ("the focus in show", HEADLESS_SHOW, QT_SHOW.replace("focus=none", "focus=surface"), 1),
            ("a label's caption in show", HEADLESS_SHOW, QT_SHOW.replace('60 210 "/"', '60 210 "-"', 1), 1),
            ("the labels missing from show", HEADLESS_SHOW, REAL_SHOW, 1),
            # The Qt framework reads back the font it was given.
            ("a font's family", '  = Font("MS Sans Serif", 8.25, Bold)\n', '  = Font("DejaVu Sans", 8.25, Bold)\n', 1),
            ("a font's size in a bag", '  Font = Font("Arial", 10)\n', '  Font = Font("Arial", 9.75)\n', 1),
            ("a font's style", '  = Font("MS Sans Serif", 8.25, Italic)\n', '  = Font("MS Sans Serif", 8.25)\n', 1),
            # The Qt line edit selects and moves by words with Shift and Ctrl.
            ("a difference after a modifier key", "> key Home shift\n> get T1.SelStart\n  = 0\n",
             "> key Home shift\n> get T1.SelStart\n  = 2\n", 0),
            ("a difference before a modifier key", "> get T1.Dia\n  = 1\n> key Left ctrl\n",
             "> get T1.Dia\n  = 2\n> key Left ctrl\n", 1),
            ("a width read back", "> get T1.Width\n  = 1965\n", "> get T1.Width\n  = 1935\n", 1),
            ("the exit status", "> get T1.Dia\n  = 1\nexit: 0\n", "> get T1.Dia\n  = 1\nexit: 124\n", 1),
        ]
        for name, expected, actual, status in cases + COMMON_CASES:
            with self.subTest(name):
                self.assertEqual(compare("qt", expected, actual), status)

    def test_lines_only(self):
        # No command lets the hosts part; the geometry still is the framework's.
        self.assertEqual(compare("qt", "> key End shift\n> get T1.SelStart\n  = 4\n",
                                 "> key End shift\n> get T1.SelStart\n  = 0\n", "--lines-only"), 1)
        self.assertEqual(compare("qt", HEADLESS_SHOW, QT_SHOW, "--lines-only"), 0)


if __name__ == "__main__":
    unittest.main()
