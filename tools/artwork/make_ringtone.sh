#!/usr/bin/env bash
# Synthesises the doorbell ringtone (a two-tone chime struck three times) and encodes it to MP3.
# Run by hand from the top of the source tree; the result is committed:
#   tools/artwork/make_ringtone.sh resources/raw/sf_sonnette_03.mp3
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTFILE" >&2
  exit 2
fi
out=$1
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

RATE=44100
DING_HZ=659.26     # E5
DONG_HZ=523.25     # C5
DONG_DELAY=0.7     # seconds between the two strikes
CYCLE=3.2          # seconds from one chime to the next
CHIMES=3
PEAK_DB=-3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -R seeds dither with a fixed number, so the same script always yields the same file.
sx() { sox -R "$@"; }
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# One struck bar: a fundamental and three overtones, the higher ones dying away sooner.
# Each partial fades by about 100 dB over its decay time, then is padded or cut to the ring length.
# Arguments: output file, frequency in Hz, ring length in seconds.
strike() {
  local target=$1 freq=$2 ring=$3 parts=() n=0
  local multiple level decay fit
  for partial in "1 1.0 7" "2 0.45 4" "3 0.2 2.5" "4.2 0.1 1.2"; do
    read -r multiple level decay <<<"$partial"
    if awk "BEGIN { exit !($decay < $ring) }"; then
      fit=(pad 0 "$(calc "$ring - $decay")")
    else
      fit=(trim 0 "$ring")
    fi
    sx -n -r "$RATE" -c 1 "$work/partial$n.wav" synth "$decay" sine "$(calc "$freq * $multiple")" \
      vol "$level" fade l 0.004 "$decay" "$(calc "$decay - 0.004")" "${fit[@]}"
    parts+=("$work/partial$n.wav")
    n=$((n + 1))
  done
  # A short fade at the end keeps the cut from clicking.
  sx -m "${parts[@]}" "$target" fade t 0 "$ring" 0.25
}

strike "$work/ding.wav" "$DING_HZ" "$CYCLE"
strike "$work/dong.wav" "$DONG_HZ" "$(calc "$CYCLE - $DONG_DELAY")"
sx "$work/dong.wav" "$work/dong_late.wav" pad "$DONG_DELAY" 0
# Each chime is cut at the cycle length with a short fade, so the next one starts cleanly.
sx -m "$work/ding.wav" "$work/dong_late.wav" "$work/chime.wav" trim 0 "$CYCLE" fade t 0 "$CYCLE" 0.4

chimes=()
for _ in $(seq "$CHIMES"); do chimes+=("$work/chime.wav"); done
sx "${chimes[@]}" "$work/ringtone.wav" pad 0 0.6 reverb 25 50 60 gain -n "$PEAK_DB"

mkdir -p "$(dirname "$out")"
lame --quiet -b 128 -m m "$work/ringtone.wav" "$out"
