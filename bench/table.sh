#!/usr/bin/env bash
# Prints the README's performance table from the results files of bench/results/,
# each row with its figures, its goal and whether this run met it.
#   bench/table.sh [RESULTS_FOLDER]
set -euo pipefail
results=${1:-$(cd "$(dirname "$0")" && pwd)/results}

# The cell in COLUMN (1 = first) of the first table line of FILE that matches
# the extended regex ROW, without its sample count.
cell() {
  local file=$results/$1 row=$2 column=$3 found
  found=$(awk -F'|' -v row="$row" -v column="$column" '
    /^\|/ && $0 ~ row { value = $(column + 1); gsub(/^ +| +$/, "", value); sub(/ \(n=[0-9]+\)$/, "", value); print value; exit }
  ' "$file" 2>/dev/null)
  echo "${found:-missing}"
}
# The text of FILE after PREFIX on the first line that has it, up to STOP.
after() {
  local found
  found=$(awk -v prefix="$2" -v stop="$3" '
    index($0, prefix) { rest = substr($0, index($0, prefix) + length(prefix)); print substr(rest, 1, index(rest, stop) - 1); exit }
  ' "$results/$1" 2>/dev/null)
  echo "${found:-missing}"
}
# A figure's median (the number before " [") and its maximum.
median() { echo "${1%% *}"; }
maximum() { local inner=${1#*[}; inner=${inner%]*}; echo "${inner##*-}"; }
# "met" or "missed" as the comparison (awk syntax, on x and y) holds.
goal() { awk -v x="$1" -v y="${3:-0}" "BEGIN { exit !(x $2 y) }" 2>/dev/null && echo met || echo '**missed**'; }
# Both comparisons of two rows of a goal.
both() { [ "$1" = met ] && [ "$2" = met ] && echo met || echo '**missed**'; }
row() { printf '| %s | `%s` | %s | %s |\n' "$@"; }

ratio_goal() { goal "$1" '<=' 1.2; }
accept() {
  local path=$1 column=$2 what=$3 client bare ratio
  client=$(cell accept.md "$path.*client: call\(\)" "$column")
  bare=$(cell accept.md "$path.*bare core" "$column")
  ratio=$(cell accept.md "$path.*ratio of medians" "$column")
  row "$what; bare core" "bash bench/run.sh accept" "$client; $bare: ratio $ratio" "within 1.2x: $(ratio_goal "$ratio")"
}
door() {
  local path=$1 what=$2 click bare
  click=$(cell door.md "$path" 2)
  bare=$(cell door.md "$path" 4)
  row "$what" "bash bench/run.sh door" "$click; $bare" "under 50: $(goal "$(median "$click")" '<' 50)"
}
calls() {
  local platform=$1 what=$2 command=$3 growth threads descriptors flat
  growth=$(after "calls-$platform.md" "from the 3rd call on: " " MiB")
  threads=$(after "calls-$platform.md" "Threads from the 2nd call on: " ";")
  descriptors=$(after "calls-$platform.md" "descriptors: " ".")
  flat=$(awk -v t="$threads" -v d="$descriptors" 'BEGIN { split(t, a, "-"); split(d, b, "-");
    exit !((a[2] == "" || a[2] - a[1] <= 1) && (b[2] == "" || b[2] - b[1] <= 1)) }' && echo met || echo '**missed**')
  row "$what" "$command" "$growth MiB a call; threads $threads, descriptors $descriptors" \
    "at most 0.5 MiB, threads and descriptors flat: $(both "$(goal "$growth" '<=' 0.5)" "$flat")"
}
picture() { after "calls-$1.md" "in the call window: " " (n="; }

echo '| What | Command | Figure | Goal |'
echo '|---|---|---|---|'
row 'Ring: `call` sent by the operator to the popup mapped on screen' "bash bench/run.sh ring" \
  "$(cell ring.md 'popup mapped' 2)" ""
row "Ring: to the ringtone's first stream event at the sound server" "bash bench/run.sh ring" \
  "$(cell ring.md 'ringtone' 2)" ""
accept UDP 3 'Accept, UDP: `call()` to streams running'
accept UDP 4 'Accept, UDP: `call()` to the first decoded frame'
accept TLS 3 'Accept, TLS registered via the registrar: to streams running'
accept TLS 4 'Accept, TLS: to the first decoded frame'
door UDP 'Door, UDP: click to "opendoor:" and the code at the panel; bare core from its send'
door TLS 'Door, TLS via the registrar: the same'

cpu=$(cell idle.md '^\| client' 2)
linphone_cpu=$(cell idle.md 'Linphone desktop' 2)
row "Idle in the tray, $(after idle.md 'CPU over ' ' s') s, CPU; Linphone desktop beside it" "bash bench/run.sh idle" \
  "client $cpu %; Linphone desktop $linphone_cpu %" "under 0.1 % of a core: $(goal "$cpu" '<' 0.1)"
memory=$(cell idle.md '^\| client' 3)
linphone_memory=$(cell idle.md 'Linphone desktop' 3)
row "Idle, memory at start RSS / anonymous MiB; Linphone desktop" "bash bench/run.sh idle" \
  "client $memory; Linphone desktop $linphone_memory" \
  "anonymous memory under half of Linphone desktop's: $(goal "${memory##* }" '<' "$(awk -v m="${linphone_memory##* }" 'BEGIN { print m / 2 }')")"

calls xcb '25 calls in one process, Xvfb (no XVideo adaptor): growth of the anonymous memory per call from the 3rd call on; threads, descriptors' \
  "bash bench/run.sh calls"
calls offscreen 'The same, offscreen (no window system)' "BENCH_PLATFORM=offscreen bash bench/run.sh calls"
calls wayland 'The same, Wayland (headless weston)' "BENCH_PLATFORM=wayland bash bench/run.sh calls"
row 'Call request (`call` on the wire, automatic answer) to the first picture painted in the call window: Xvfb; offscreen; Wayland' \
  "bash bench/run.sh calls" "$(picture xcb); $(picture offscreen); $(picture wayland)" ""

udp_picture=$(cell accept.md 'UDP.*client: call\(\)' 5)
tls_picture=$(cell accept.md 'TLS.*client: call\(\)' 5)
udp_bare=$(cell accept.md 'UDP.*bare core' 4)
tls_bare=$(cell accept.md 'TLS.*bare core' 4)
row 'Accept, UDP: `call()` to the first picture painted in the call window (Xvfb); TLS via the registrar' \
  "bash bench/run.sh accept" \
  "$udp_picture; $tls_picture (bare core to its first decoded frame: $(median "$udp_bare"); $(median "$tls_bare"))" \
  "answer to picture at most 250 ms on loopback over UDP, never slower than the bare core: $(both \
    "$(goal "$(median "$udp_picture")" '<=' 250)" "$(both "$(goal "$(median "$udp_picture")" '<=' "$(median "$udp_bare")")" \
    "$(goal "$(median "$tls_picture")" '<=' "$(median "$tls_bare")")")")"

row 'Start-up: launch to the tray icon embedded; to the first `login` on the wire' "bash bench/run.sh startup" \
  "$(cell startup.md 'tray icon embedded' 2); $(cell startup.md 'first `login`' 2)" ""
back=$(cell restart.md 'next `login`' 2)
row 'A fault (SIGSEGV) during a call: to the program started again ("app start"); to its next `login` on the wire' \
  "bash bench/run.sh restart" "$(cell restart.md 'constructed again' 2); $back" \
  "back logged in within 2 s: $(goal "$(median "$back")" '<=' 2000)"
cut=$(cell relink.md 'cutting the link' 2)
row "Silent link (the operator stops reading it, TCP kept up), at a random point of the keep-alive's period: to the client cutting it; to the new \`login\` on a new link" \
  "bash bench/run.sh relink" "$cut; $(cell relink.md 'new `login`' 2)" \
  "found within 20 s (each run): $(goal "$(maximum "$cut")" '<=' 20000)"

panel() {
  echo "$(median "$(cell panels.md "$1" 2)"); $(median "$(cell panels.md "$1" 3)"); $(median "$(cell panels.md "$1" 4)")"
}
row 'Answer to picture by panel, no default route: `call()` to the first decoded frame; to the picture on screen; bare core to its first frame' \
  "bash bench/run.sh panels" \
  "our emulator (VP8) $(panel 'our emulator'). Independent VP8 $(panel 'independent, VP8'). Independent H.264 only $(panel 'H.264')" ""

# Long calls: a line per call; the medians and spreads of its columns.
column_of() {
  awk -F'|' -v column="$2" '/^\| [0-9]+ \|/ { value = $(column + 1); gsub(/^ +| +$/, "", value); print value }' \
    "$results/$1" 2>/dev/null
}
spread() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (!NR) { print "missing"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f [%s-%s]", m, v[1], v[NR] }'
}
client_cpu=$(column_of longcalls.md 2 | spread)
bare_cpu=$(column_of longcalls.md 4 | spread)
# As the results file computed it, from the medians before they were rounded.
cpu_ratio=$(grep -o -m1 'ratio of medians [0-9.]*[0-9]' "$results/longcalls.md" 2>/dev/null | awk '{ print $4 }' || true)
cpu_ratio=${cpu_ratio:-missing}
row "A 60-s call at 720p/30 from the independent panel (baresip, VP8 colour bars), CPU of the whole client; the bare core (\`MSExtDisplay\`, draws nothing) after each call in the same run" \
  "bash bench/run.sh longcalls" "$client_cpu % against $bare_cpu %: ratio of medians $cpu_ratio" \
  "at most 1.1x: $(goal "$cpu_ratio" '<=' 1.1)"
frames=$(column_of longcalls.md 7)
all_drawn=$(echo "$frames" | awk -F' / ' 'NF == 3 && $1 != $2 { bad = 1 } END { exit bad || NR == 0 }' && echo met || echo '**missed**')
row "The same: frames painted / decoded / sent by the panel" "bash bench/run.sh longcalls" \
  "$(echo "$frames" | sort | head -1) to $(echo "$frames" | sort | tail -1) a call" "every frame drawn: $all_drawn"
memory=$(column_of longcalls.md 8)
first=$(echo "$memory" | head -1)
highest=$(echo "$memory" | sort -n | tail -1)
row "The same, six calls: the client's anonymous memory after each" "bash bench/run.sh longcalls" \
  "$first MiB after the first, at most $highest after the others" \
  "within 5 MiB of the first: $(goal "$(awk -v h="$highest" -v f="$first" 'BEGIN { print h - f }')" '<=' 5)"
test_row() { awk -F'|' -v n="$1" -v column="$2" '$2 + 0 == n && /^\| [0-9]/ { v = $(column + 1); gsub(/ /, "", v); print v; exit }' "$results/testcalls.md" 2>/dev/null; }
last=$(awk -F'|' '/^\| [0-9]+ \|/ { n = $2 + 0 } END { print n }' "$results/testcalls.md" 2>/dev/null)
private_growth=$(awk -v a="$(test_row "$last" 2)" -v b="$(test_row 10 2)" 'BEGIN { printf "%+.2f", a - b }')
thread_change=$(( $(test_row "$last" 4) - $(test_row 10 4) ))
descriptor_change=$(( $(test_row "$last" 5) - $(test_row 10 5) ))
row "$last periodic test calls in one process against the door-panel emulator: private (dirty) memory, threads, descriptors after the last against after the 10th" \
  "bash bench/run.sh testcalls" "$private_growth MiB, threads $thread_change, descriptors $descriptor_change" \
  "within 10 MiB, no more threads or descriptors: $(both "$(goal "$private_growth" '<=' 10)" "$(goal "$((thread_change > 0 || descriptor_change > 0))" '==' 0)")"

stall_off=$(cell burst.md 'longest lateness' 2)
stall_on=$(cell burst.md 'longest lateness' 3)
handler_off=$(cell burst.md 'handler per request' 2)
row 'Burst of 1000 call requests at once: the event loop'"'"'s longest lateness (5 ms probe); handler per request, median [max]' \
  "bash bench/run.sh burst" \
  "$stall_off ms (automatic answer on: $stall_on ms); $handler_off µs; popups $(cell burst.md 'popups shown' 2)" \
  "under 100 ms, well under 1 ms a request: $(both "$(both "$(goal "$stall_off" '<' 100)" "$(goal "$stall_on" '<' 100)")" \
    "$(goal "$(maximum "$handler_off")" '<' 1000)")"
