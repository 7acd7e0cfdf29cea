#!/usr/bin/env bash
# The benchmark command: installs what is missing, builds, and runs one
# benchmark or all of them against the real client under a private Xvfb.
#   bench/run.sh startup|ring|accept|door|engine|idle|panels|burst|calls|relink|longcalls|testcalls|all
# Each prints a table and writes it to bench/results/NAME.md. Needs root (the
# door panel's network namespace, the operator's port 443). BENCH_RUNS
# overrides the number of repetitions; BENCH_IDLE_MINUTES the idle period;
# BENCH_CALL_SECONDS the length of the long calls, BENCH_CODEC their codec;
# BENCH_PLATFORM the Qt platform of calls (xcb, offscreen, wayland).
# Nothing here asserts a time: the figures are for reading.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all=(startup ring accept door engine idle panels burst calls relink longcalls testcalls)
usage="usage: bench/run.sh $(IFS='|'; echo "${all[*]}")|all"
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
case "$1" in
  all) names=("${all[@]}") ;;
  startup|ring|accept|door|engine|idle|panels|burst|calls|relink|longcalls|testcalls) names=("$1") ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "bench/run.sh: run as root (network namespace, port 443)" >&2; exit 2; }

bash "$root/scripts/build.sh"
bash "$root/scripts/install-bench-deps.sh"

# The benchmarks' own network, so that their ports (443, 5061...) never meet
# those of tests running on this host: a namespace of tools/netns with its own
# loopback for the client, the emulators and the registrar, and one behind it
# for the door panel, as a real panel on port 5060. Made from here: a namespace
# made inside "ip netns exec" does not outlive that command.
world=dvxbench
export BENCH_PANEL_NS=dvxbenchpnl BENCH_PANEL_NET=9
# Their DNS look-ups (the library asks for SIP service records) go to this
# loopback, where nothing answers, so they fail at once as on a PC whose resolver
# knows no such name, and never leave the host ("ip netns exec" puts
# /etc/netns/NAME/resolv.conf in place of /etc/resolv.conf).
namespaces=($world $BENCH_PANEL_NS)
cleanup() {
  for ns in "${namespaces[@]}"; do
    bash "$root/tools/netns/netns-down.sh" "$ns"
    rm -rf "/etc/netns/$ns"
  done
}
trap cleanup EXIT
bash "$root/tools/netns/netns-up.sh" $world > /dev/null
bash "$root/tools/netns/netns-up.sh" $BENCH_PANEL_NS $BENCH_PANEL_NET $world > /dev/null
for ns in "${namespaces[@]}"; do
  mkdir -p "/etc/netns/$ns"
  echo "nameserver 127.0.0.1" > "/etc/netns/$ns/resolv.conf"
done
for name in "${names[@]}"; do
  echo "== $name"
  if [ "$name" = engine ] || [ "$name" = testcalls ]; then
    # callbench and testcallbench make their own namespaces, named after their process, from this one.
    BENCH_NAME=$name bash "$root/bench/$name.sh"
  else
    BENCH_NAME=$name ip netns exec $world bash "$root/bench/$name.sh"
  fi
done
