#!/usr/bin/env bash
# The window's start-up and idle cost, on an X server of its own (Xvfb):
#   - time from starting `halka` to its first presented frame (median of 5 starts);
#   - CPU time (user + system) the process uses over 10 s on an idle easy board.
#
#   bench/window_figures.sh [build/default/app/halka] [extra halka options...]
# Needs Xvfb and xdotool. SDL_RENDER_DRIVER=software in the environment measures SDL's software
# renderer instead of the default (OpenGL, here Mesa's llvmpipe).
set -euo pipefail
cd "$(dirname "$0")/.."
halka=${1:-build/default/app/halka}
shift || true
assets=$(dirname "$(dirname "$halka")")/assets
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 800x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

run() {
  "$halka" --window 540x960 --seed 3 --settings "$work/settings" --assets "$assets" --trace "$@" \
    >/dev/null 2>"$work/halka.log" &
  pid=$!
}
wait_for() {
  for _ in $(seq 400); do grep -q "$1" "$work/halka.log" && return 0; sleep 0.005; done
  return 1
}

starts=()
for _ in 1 2 3 4 5; do
  t0=$(date +%s%N)
  run "$@"
  wait_for "first frame presented"
  t1=$(date +%s%N)
  starts+=($(((t1 - t0) / 1000000)))
  kill -TERM "$pid"
  wait "$pid" || true
done
sorted=($(printf '%s\n' "${starts[@]}" | sort -n))
echo "first frame presented: median ${sorted[2]} ms (${starts[*]} ms)"

run "$@"
wait_for "first frame presented"
window=$(xdotool search --sync --name '^Halka$' | head -n1)
xdotool mousemove --sync --window "$window" 270 402 click 1
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle easy board, 10 s: $(((after - before) * 1000 / hz)) ms of CPU"
kill -TERM "$pid"
wait "$pid" || true
