#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the emulators and the
# benchmarks need (those only the benchmarks use are in install-bench-deps.sh). Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  qtbase5-dev libqt5websockets5-dev qtmultimedia5-dev qttools5-dev qttools5-dev-tools
  qttranslations5-l10n liblinphone-dev libmbedtls-dev libx11-dev zlib1g-dev
  # the sound server's list of devices, with the names the resident sees
  libpulse-dev
  # the call's pictures converted straight into the format the window paints fastest
  libswscale-dev
  # fuzzing and sanitizer builds
  clang libclang-rt-14-dev
  # the format check of our sources (.clang-format)
  clang-format
  # liblinphone's data: without its grammars a received chat message aborts the core
  linphone-common
  # H.264 for the SIP engine (most door panels send nothing else); VP8 is built in
  mediastreamer2-plugin-openh264
  # run and test headless
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core libqt5multimedia5-plugins
  # a headless Wayland compositor and Qt's Wayland platform, for the call window's picture there
  weston qtwayland5
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio gstreamer1.0-alsa
  openssl
  # test peers and tools
  kamailio kamailio-tls-modules pulseaudio pulseaudio-utils dbus dbus-x11 trayer dunst
  x11-utils imagemagick xdotool iproute2 sox libsox-fmt-mp3 lame desktop-file-utils
  # a door panel on another SIP stack: VP8, and H.264 through FFmpeg
  baresip-core baresip-ffmpeg
  # a WebSocket server on another stack than Qt's, for the link's keep-alive
  python3-websockets
  # a window manager, so that typed keys reach the focused window of the end-to-end test
  openbox
  # dropping or NATting the media of a test namespace (no-media calls, home and building routers)
  nftables
  # the media relay of the NAT rows, run userspace-only beside Kamailio
  rtpengine-daemon
  # the end-to-end test's screen reader (the accessibility bus and its Python client)
  # and another program to type in while a call window opens
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xterm
  # the run command reads the emulator's accounts with it
  jq
  # the Debian package (dependencies from the binaries), its checks and a fresh root to install it in
  dpkg-dev lintian appstream mmdebstrap
)

exec bash "$(dirname "$0")/apt-install-missing.sh" "${PACKAGES[@]}"
