#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the client with the
# local operator emulator. The emulator stays in the foreground: it prints the
# activation code it "mails" and takes commands (ring ..., help) on this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"

bin="$root/build/bin"
state="$root/build/operator"
certs="$bin/local-certs" # deployment.ini trusts local-certs/ca.pem beside the program
port=443                 # this build (2.24) is a production build

if [ "$(id -u)" -ne 0 ] && [ "$(sysctl -n net.ipv4.ip_unprivileged_port_start)" -gt "$port" ]; then
  echo "run.sh: the emulator must listen on port $port, which this user may not bind." >&2
  echo "        Run as root, or allow it once: sudo sysctl net.ipv4.ip_unprivileged_port_start=$port" >&2
  exit 1
fi

# A private authority and a certificate for localhost, made on the first run only.
[ -f "$certs/server.pem" ] || bash "$root/tools/certs/make-certs.sh" "$certs" localhost
mkdir -p "$state"

# The client starts once the emulator listens, so that its first attempt succeeds.
(
  for _ in $(seq 50); do
    ss -ltn "sport = :$port" | grep -q LISTEN && break
    sleep 0.2
  done
  exec "$bin/domivox"
) &
client=$!
trap 'kill $client 2>/dev/null || true' EXIT

echo "Operator emulator on wss://127.0.0.1:$port; type 'help' for its commands, 'quit' to stop both."
"$root/build/tools/operator/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key" \
  --port "$port" --code-file "$state/activation-code.txt" --record "$state/wire.jsonl" \
  --accounts "$state/accounts.json"
