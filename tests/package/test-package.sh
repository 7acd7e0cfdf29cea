#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as an installer meets it: its control fields and
# files, lintian, then an install with apt into a fresh Debian root (mmdebstrap)
# and a start of the installed program there: without a display for --version,
# refusing to start until the deployment file is filled in, and, filled in, on an
# X display of its own against the operator emulator in a network of its own.
# Needs root (chroot, namespaces) and Debian's package archive.
#   test-package.sh DEB [BUILD_DIR]
set -euo pipefail
deb=$(realpath "${1:?usage: test-package.sh DEB [BUILD_DIR]}")
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${2:-$root_dir/build}")
version=$(dpkg-deb -f "$deb" Version)

fail() { echo "test-package.sh: $*" >&2; exit 1; }
step() { echo "== $*"; }

work=$(mktemp -d /tmp/domivox-package.XXXXXX)
cleanup() { rm -rf --one-file-system "$work"; }
trap cleanup EXIT

step "control fields"
[ "$(dpkg-deb -f "$deb" Package)" = domivox ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
# The run-time packages the program does not link, and some it links (shlibdeps).
for needed in linphone-common mediastreamer2-plugin-openh264 libqt5multimedia5-plugins \
  gstreamer1.0-plugins-good ca-certificates liblinphone10 libqt5websockets5; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/domivox/deployment.ini ||
  fail "the deployment file is not a conffile"

step "files"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for path in /usr/bin/domivox /etc/domivox/deployment.ini /usr/share/applications/domivox.desktop \
  /usr/share/metainfo/org.domivox.domivox.metainfo.xml /usr/share/icons/hicolor/48x48/apps/domivox.png \
  /usr/share/domivox/languages/lang_de.qm /usr/share/domivox/raw/sf_sonnette_03.mp3 \
  /usr/share/domivox/rootca.pem /usr/share/doc/domivox/copyright /usr/share/doc/domivox/changelog.gz /usr/share/man/man1/domivox.1.gz; do
  grep -qx "$path" "$work/files" || fail "missing $path"
done
# Nothing of the build tree or the test tools.
! grep -E 'local-certs|doorpanel|operator|/usr/local/|/version$' "$work/files" || fail "files that do not belong"

if command -v lintian >/dev/null; then
  step "lintian"
  lintian --allow-root "$deb" >"$work/lintian" 2>&1 || true
  cat "$work/lintian"
  ! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
fi

step "apt-get install into a fresh Debian root"
chroot_dir=$work/root
mmdebstrap --quiet --variant=apt --include=xvfb,xauth bookworm "$chroot_dir" >/dev/null
cp "$deb" "$chroot_dir/tmp/"
chroot "$chroot_dir" sh -c "apt-get update -q >/dev/null &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; fail "apt-get install"; }

step "--version and --help without a display"
[ "$(chroot "$chroot_dir" env -u DISPLAY domivox --version)" = "domivox $version" ] || fail "--version"
chroot "$chroot_dir" env -u DISPLAY domivox --help | grep -q -- '--version' || fail "--help"

# The rest runs in a mount and network namespace of its own: /proc for the
# program's own path, a private loopback for the emulator's port 443.
certs=$work/certs
bash "$root_dir/tools/certs/make-certs.sh" "$certs" localhost >/dev/null
mkdir -p "$chroot_dir/run/dvx" && chmod 700 "$chroot_dir/run/dvx"
cat >"$work/in-namespace.sh" <<'INNER'
set -euo pipefail
chroot_dir=$1 build=$2 certs=$3 work=$4
ip link set lo up
mount -t proc proc "$chroot_dir/proc"
in_root() { chroot "$chroot_dir" env XDG_RUNTIME_DIR=/run/dvx HOME=/root "$@"; }

# As shipped, the deployment file is the administrator's to fill in.
set +e
in_root env LC_ALL=C domivox -platform offscreen 2>"$work/fault"
code=$?
set -e
[ "$code" = 2 ] || { echo "unfilled deployment file: exit code $code" >&2; exit 1; }
# Every entry a production build needs is named at the first start, the test servers not.
for key in servers/websocket_production servers/sip_production operator/domain operator/web_site \
  operator/setup_download security/cipher_key; do
  grep -q "/etc/domivox/deployment.ini : $key manque ou est vide" "$work/fault" || { cat "$work/fault" >&2; exit 1; }
done
! grep -q '_test' "$work/fault" || { cat "$work/fault" >&2; exit 1; }

# Filled in for the emulator, as an administrator would.
cp "$certs/ca.pem" "$chroot_dir/etc/domivox/operator-ca.pem"
sed -i -e 's/^\(websocket_production\|websocket_test\|sip_production\|sip_test\|domain\)=$/\1=localhost/' \
  -e 's#^\(web_site\|setup_download\)=$#\1=https://localhost/#' -e 's/^cipher_key=$/cipher_key=0x0123456789ABCDEF/' \
  -e 's/^extra_ca_certificates=$/extra_ca_certificates=operator-ca.pem/' "$chroot_dir/etc/domivox/deployment.ini"
mkdir -p "$chroot_dir/root/.config/Marvane"
printf '[General]\nLang=de\n' >"$chroot_dir/root/.config/Marvane/Devavavi.ini"

tail -f /dev/null | "$build/bin/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key" \
  --port 443 --record "$work/wire.jsonl" --accounts "$work/accounts.json" >"$work/operator.log" 2>&1 &
operator=$!
# Xvfb takes the first free display number and says it once ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 display <"$work/display"
for _ in $(seq 100); do ss -ltn 'sport = :443' | grep -q LISTEN && break; sleep 0.1; done
mkdir -p "$chroot_dir/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$chroot_dir/tmp/.X11-unix"
in_root env DISPLAY=":$display" domivox >"$work/client.log" 2>&1 &
client=$!
ok=0
for _ in $(seq 300); do
  if grep -q 'client connected' "$work/operator.log" && DISPLAY=":$display" xdotool search --name '^Domivox - Einrichtung$' >/dev/null; then
    ok=1; break
  fi
  kill -0 $client 2>/dev/null || break
  sleep 0.1
done
kill $client $operator $xvfb 2>/dev/null || true
wait $client 2>/dev/null || true
if [ $ok != 1 ]; then
  echo "the installed program did not connect, or showed no German window" >&2
  tail -n 20 "$work/client.log" "$work/operator.log" >&2
  exit 1
fi
INNER
step "the installed program, filled in, against the operator emulator"
unshare --mount --net --fork bash "$work/in-namespace.sh" "$chroot_dir" "$build" "$certs" "$work"
echo "test-package.sh: the package passed"
