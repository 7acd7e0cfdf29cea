#!/usr/bin/env bash
# The benchmark command: installs what is missing, builds, and runs one
# benchmark or all of them against the real client under a private Xvfb.
#   bench/run.sh startup|ring|accept|door|engine|idle|panels|burst|calls|relink|restart|longcalls|testcalls|all
# Each prints a table and writes it to bench/results/NAME.md. "all" runs every
# one (calls on each Qt platform), notes the commit and what ran in
# bench/results/all.md and writes the README's performance table from this run
# (bench/table.sh). Needs root (the door panel's network namespace, the
# operator's port 443). BENCH_RUNS overrides the number of repetitions;
# BENCH_IDLE_MINUTES the idle period; BENCH_CALL_SECONDS the length of the long
# calls, BENCH_CODEC their codec; BENCH_PLATFORM the Qt platform of calls
# (xcb, offscreen, wayland). Nothing here asserts a time: the figures are for reading.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all=(startup ring accept door engine idle panels burst calls relink restart longcalls testcalls)
usage="usage: bench/run.sh $(IFS='|'; echo "${all[*]}")|all"
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
case "$1" in
  all) names=("${all[@]}") ;;
  startup|ring|accept|door|engine|idle|panels|burst|calls|relink|restart|longcalls|testcalls) names=("$1") ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "bench/run.sh: run as root (network namespace, port 443)" >&2; exit 2; }

bash "$root/scripts/build.sh"
bash "$root/scripts/install-bench-deps.sh"
# The commit built, noted in every results file of this run even if the tree
# moves on meanwhile; the README's words change no figure, and "all" writes its table.
BENCH_COMMIT=$(git -C "$root" rev-parse --short HEAD)
git -C "$root" diff --quiet HEAD -- . ':!bench/results' ':!README.md' || BENCH_COMMIT="$BENCH_COMMIT (with uncommitted changes)"
export BENCH_COMMIT

# The benchmarks' own network, so that their ports (443, 5061...) never meet
# those of tests running on this host: a namespace of tools/netns with its own
# loopback for the client, the emulators and the registrar, and one behind it
# for the door panel, as a real panel on port 5060. Made from here: a namespace
# made inside "ip netns exec" does not outlive that command.
# Named after this run, so that another checkout's benchmarks run beside them;
# a run killed before its clean-up leaves them, and tools/netns removes them.
world=dvxw$$
export BENCH_PANEL_NS=dvxq$$ BENCH_PANEL_NET=9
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
# One benchmark: its name, and the Qt platform of calls.
run_one() {
  local name=$1
  echo "== $name${BENCH_PLATFORM:+ ($BENCH_PLATFORM)}"
  if [ "$name" = engine ] || [ "$name" = testcalls ]; then
    # callbench and testcallbench make their own namespaces, named after their process, from this one.
    BENCH_NAME=$name bash "$root/bench/$name.sh"
  else
    BENCH_NAME=$name ip netns exec $world bash "$root/bench/$name.sh"
  fi
}
if [ "$1" != all ]; then
  run_one "$1"
  exit
fi

# Every row of the README's table from this one run of this commit; a benchmark
# that fails is said and the others still run.
summary=$root/bench/results/all.md
started=$(date -u '+%Y-%m-%d %H:%M UTC')
ran=() failed=()
for name in "${names[@]}"; do
  platforms=(xcb)
  [ "$name" != calls ] || platforms=(xcb offscreen wayland)
  for platform in "${platforms[@]}"; do
    label=$name
    [ "$name" != calls ] || label="calls ($platform)"
    if ([ "$name" != calls ] || export BENCH_PLATFORM=$platform; run_one "$name"); then
      ran+=("$label")
    else
      failed+=("$label")
    fi
  done
done
{
  echo "# Every benchmark, one run"
  echo
  echo "Command: \`bash bench/run.sh all\`, commit $BENCH_COMMIT, from $started to $(date -u '+%H:%M UTC')."
  echo
  echo "Ran: ${ran[*]}."
  [ ${#failed[@]} -eq 0 ] || echo "Failed (their results files are those of an earlier run): ${failed[*]}."
  echo
  echo "The README's table, from these results (\`bash bench/table.sh\`):"
  echo
  bash "$root/bench/table.sh"
} > "$summary"
# The README's table is this run's.
awk -v table="$(bash "$root/bench/table.sh")" -v note="Figures of one run of \`bash bench/run.sh all\` at commit $BENCH_COMMIT ($started; machine and details in \`bench/results/\`), median [min-max] in ms:" '
  /^<!-- bench table end -->$/ { skipping = 0 }
  !skipping { print }
  /^<!-- bench table start -->$/ { print note; print ""; print table; print ""; skipping = 1 }
' "$root/README.md" > "$root/README.md.new"
mv "$root/README.md.new" "$root/README.md"
echo "bench/run.sh: results in bench/results/, the summary in $summary, the README's table written anew."
[ ${#failed[@]} -eq 0 ] || { echo "bench/run.sh: failed: ${failed[*]}" >&2; exit 1; }
