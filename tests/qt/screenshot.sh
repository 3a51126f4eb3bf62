#!/usr/bin/env bash
# Takes the Qt control's pictures for docs/images on a real X display (Xvfb, xcb).
#   tests/qt/screenshot.sh BUILD_DIR [FOLDER]    (FOLDER: docs/images)
set -euo pipefail
build=${1:?usage: screenshot.sh BUILD_DIR [FOLDER]}
folder=${2:-$(dirname "$0")/../../docs/images}
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
  "$build/tests/tarvik_qt_screenshots" "$folder"
