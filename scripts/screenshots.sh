#!/usr/bin/env bash
# Refreshes the screenshots under docs/screenshots: the tray menu, the tray icon's
# states, the options dialog, the visits and the microphone test, in French and in
# German, on a private Xvfb and a network of their own (no operator: the first state
# is the server out of reach); the whole screen with the call window and with the
# options at 200 % and on a 1024x600 screen;
# the road of the user guide (registration, popup, call, keypad); and the call
# window's two notices of missing media.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
out="$root/docs/screenshots"
mkdir -p "$out"
shoot() {
  QT_QPA_PLATFORM=xcb bash "$root/scripts/with-xvfb.sh" bash "$root/tools/netns/own-loopback.sh" \
    "$root/build/tools/screenshots/domivox_screenshots" "$out" "$@"
}
shoot fr
shoot de
shoot fr --no-microphone
# The call window and the options on a high-resolution screen and on a small one.
XVFB_SCREEN=1280x800x24 QT_SCALE_FACTOR=2 shoot fr --fit
XVFB_SCREEN=1024x600x24 shoot fr --fit
# The road's screenshots come from the end-to-end test (root: network namespaces).
(cd "$root/build" && DOMIVOX_SCREENSHOT_DIR="$out" ctest -R '^road$' --output-on-failure)
# The notices come from the call window's test (root: the panel's namespace), which
# writes other pictures beside them.
shots=$(mktemp -d)
(cd "$root/build" && DOMIVOX_SCREENSHOT_DIR="$shots" ctest -R '^callwindow$' --output-on-failure)
cp "$shots/call-no-media.png" "$shots/call-picture-stopped.png" "$out/"
rm -rf "$shots"
