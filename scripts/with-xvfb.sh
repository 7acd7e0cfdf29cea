#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb, stopped afterwards.
# XVFB_SCREEN gives its screen as WIDTHxHEIGHTxDEPTH (1280x1024x24 if unset).
set -euo pipefail
# Xvfb picks the first free display number itself and prints it when it is ready:
# two runs started at once never share (and then stop) one server.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$fifo"' EXIT
display=
read -r -t 30 display <"$fifo" || true
[ -n "$display" ] || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
"$@"
