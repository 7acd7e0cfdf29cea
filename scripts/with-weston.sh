#!/usr/bin/env bash
# Runs a command under a private headless Wayland compositor (weston, drawn in
# memory by its CPU renderer), stopped afterwards.
# WAYLAND_DISPLAY is the socket's full path, so that the command may change
# XDG_RUNTIME_DIR. The compositor takes screenshots (weston-screenshooter).
set -euo pipefail
dir=$(mktemp -d)
chmod 700 "$dir"
# A plain black desktop without a panel: only the windows show on the screenshots.
printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' >"$dir/weston.ini"
XDG_RUNTIME_DIR="$dir" weston --backend=headless-backend.so --use-pixman --shell=desktop-shell.so \
  --socket=wayland-test --idle-time=0 --config="$dir/weston.ini" --width=1280 --height=1024 --debug >"$dir/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null || true; wait $weston_pid 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 100); do [ -S "$dir/wayland-test" ] && break; sleep 0.1; done
[ -S "$dir/wayland-test" ] || { echo "with-weston.sh: weston did not start:" >&2; cat "$dir/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY="$dir/wayland-test"
# Qt's own window frame would shift the window's content on the screenshots.
export QT_WAYLAND_DISABLE_WINDOWDECORATION=1
"$@"
