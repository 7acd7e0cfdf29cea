#!/usr/bin/env bash
# Idle in the tray: CPU time and memory of the logged-in client over an idle
# period (10 minutes: ten pings answered by the operator), then after 20 calls;
# beside it Linphone desktop (Debian's linphone-desktop) started at the same
# moment under the same Xvfb and tray, as what a user might run instead; then
# the bare core's memory over as many calls, with two of the library's video
# display filters. CPU
# time is utime + stime of every thread (/proc/PID/stat); memory is the
# resident set (Rss) and its anonymous part (Anonymous: what the process
# allocated itself, which the libraries that both load do not blur) from
# /proc/PID/smaps_rollup.
set -euo pipefail
BENCH_TITLE="Idle in the tray: CPU and memory, beside Linphone desktop"
source "$(dirname "$0")/lib.sh"
idle_s=$((${BENCH_IDLE_MINUTES:-10} * 60))
settle_s=30 # start-up is not idling
first_settle_s=5 # for the first call's window and engine to be deleted
calls=${BENCH_RUNS:-20}
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Percent of one core between two tick counts over a number of seconds.
cpu_percent() { awk -v a="$1" -v b="$2" -v s="$3" -v hz="$hz" 'BEGIN { printf "%.3f", (b - a) / hz / s * 100 }'; }

start_world 1 false
start_panel_in_namespace --hangup-after 1

mkdir -p "$work/linphone-home"
HOME=$work/linphone-home XDG_CONFIG_HOME=$work/linphone-home/.config XDG_DATA_HOME=$work/linphone-home/.local/share \
  start_bg "$work/linphone.log" linphone
linphone_pid=$!
start_logged_in_client
sleep "$settle_s"
kill -0 "$linphone_pid" 2>/dev/null || die "Linphone desktop ended: $(tail -3 "$work/linphone.log")"

# Once a minute, the memory of both, to show any growth.
echo "| minute | client RSS / anonymous MiB | Linphone desktop RSS / anonymous MiB |" > "$work/minutes.md"
echo "|---|---|---|" >> "$work/minutes.md"
client_ticks0=$(cpu_ticks "$client_pid")
linphone_ticks0=$(cpu_ticks "$linphone_pid")
client_memory0=$(memory "$client_pid")
linphone_memory0=$(memory "$linphone_pid")
wire0=$(lines_of "$work/wire.jsonl")
started=$EPOCHREALTIME
for ((minute = 1; minute * 60 <= idle_s; minute++)); do
  sleep 60
  echo "| $minute | $(memory "$client_pid") | $(memory "$linphone_pid") |" >> "$work/minutes.md"
done
elapsed=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
client_idle_cpu=$(cpu_percent "$client_ticks0" "$(cpu_ticks "$client_pid")" "$elapsed")
linphone_idle_cpu=$(cpu_percent "$linphone_ticks0" "$(cpu_ticks "$linphone_pid")" "$elapsed")
client_memory1=$(memory "$client_pid")
linphone_memory1=$(memory "$linphone_pid")
pings=$(tail -n +"$((wire0 + 1))" "$work/wire.jsonl" | grep -F '"dir":"in"' | grep -c '\\"ping\\"' || true)

# Calls: each opens the call window at once, the panel hangs up after a second.
ok_calls=0
client_memory_first=-
for ((run = 1; run <= calls; run++)); do
  from=$(lines_of "$work/client.log")
  operator ring panel "$panel_ns_address" 1 1234 1
  if wait_line "$work/client.log" 'Close Linphone OK' "$from"; then ok_calls=$((ok_calls + 1)); fi
  if ((run == 1)); then
    sleep "$first_settle_s"
    client_memory_first=$(memory "$client_pid")
  fi
done
sleep "$settle_s"
client_memory2=$(memory "$client_pid")
client_ticks2=$(cpu_ticks "$client_pid")
sleep 60
client_after_cpu=$(cpu_percent "$client_ticks2" "$(cpu_ticks "$client_pid")" 60)
client_memory3=$(memory "$client_pid")
kill -0 "$linphone_pid" 2>/dev/null || die "Linphone desktop ended during the run"

# The same number of calls by the bare core, with the library's OpenGL display
# filter and with the one that draws through XVideo.
# MiB per call from the memory after the first call to that after the last.
bare_growth() {
  local out=$work/bare-$1${2:+-$2}.out
  "$build/bench/barecall" "sip:panel@$panel_ns_address" --calls "$calls" --display "$1" ${2:+--window "$2"} \
    > "$out" 2>&1 || echo "a bare call with $1 ${2:-} failed" >&2
  grep ' MEMORY ' "$out" | awk '{ kib[++n] = $4 }
    END { if (n > 1) printf "%.1f MiB (%.1f MiB after the first call, %.1f after the last)", (kib[n] - kib[1]) / 1024 / (n - 1), kib[1] / 1024, kib[n] / 1024; else print "-" }'
}
bare_glx=$(bare_growth MSGLXVideo)
bare_x11=$(bare_growth MSX11Video)

write_results << TABLE
The real client, registered and logged in, hidden in trayer's tray under Xvfb;
Linphone desktop $(dpkg-query -W -f='${Version}' linphone-desktop) started beside it (fresh profile, first-run window open).
Both were left ${settle_s} s to settle before the measurement.

| Process | CPU over ${elapsed%.*} s idle, % of one core | memory at start, RSS / anonymous MiB | memory after ${elapsed%.*} s |
|---|---|---|---|
| client | $client_idle_cpu | $client_memory0 | $client_memory1 |
| Linphone desktop | $linphone_idle_cpu | $linphone_memory0 | $linphone_memory1 |

Pings sent by the client during the idle period: $pings. Goals: under 0.1 % of
a core, and well under Linphone desktop's memory.

After the idle period the client took $calls calls ($ok_calls ended normally),
each opening the call window at once, the panel hanging up after a second.
It drew the panel's picture through its own display filter, in a plain Qt
widget (no OpenGL). \`bash bench/run.sh calls\` follows the memory call by call.

| Client | RSS / anonymous MiB |
|---|---|
| before the calls | $client_memory1 |
| ${first_settle_s} s after the first call | $client_memory_first |
| ${settle_s} s after the last call | $client_memory2 |
| 90 s after the last call | $client_memory3 |

Growth of the anonymous memory per call: $(awk -v a="${client_memory1#* / }" -v b="${client_memory3#* / }" -v n="$ok_calls" 'BEGIN { if (n) printf "%.1f MiB", (b - a) / n; else print "-" }');
from the first call on, as for the bare core below: $(awk -v a="${client_memory_first#* / }" -v b="${client_memory3#* / }" -v n="$ok_calls" 'BEGIN { if (n > 1) printf "%.1f MiB", (b - a) / (n - 1); else print "-" }')
CPU of the client in the 60 s that followed: $client_after_cpu % of one core.

The bare core (\`barecall\`), $calls calls to the same panel, anonymous memory
growth per call:

| Video display filter | growth per call |
|---|---|
| MSGLXVideo (OpenGL), 352x288 window | $bare_glx |
| MSX11Video (XVideo; draws nothing on Xvfb) | $bare_x11 |

Memory once a minute during the idle period:

$(cat "$work/minutes.md")
TABLE
