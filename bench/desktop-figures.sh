#!/usr/bin/env bash
# Figures of the desktop application on a private desktop (its own D-Bus session, Xvfb and
# ibus-daemon, temporary HOME; the session that runs it is not touched):
#   - start to engine ready: from starting `brelin app` until ibus-daemon accepts `brelin` as engine;
#   - resident memory after start (tray, no window open);
#   - key-to-text latency in a GTK 3 field (bench/KeyToTextBench): the same keys with Brelin and
#     with the keyboard engine of IBus that passes every key, typed in turn, a round each.
# Usage: bench/desktop-figures.sh [BUILD_DIR]   (default: build)
# The build needs the benchmarks, which are off by default, and the tests' clients:
#   cmake -S . -B build -DBRELIN_BENCHMARKS=ON
#   cmake --build build --target brelin brelin-test-gtk3 KeyToTextBench
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
brelin="$build/Brelin/brelin"
client="$build/tests/Desktop/clients/brelin-test-gtk3"
for program in "$brelin" "$client" "$build/bench/KeyToTextBench"; do
    if [ ! -x "$program" ]; then
        echo "desktop-figures: $program is not built; configure with -DBRELIN_BENCHMARKS=ON and build" \
            "brelin, brelin-test-gtk3 and KeyToTextBench" >&2
        exit 1
    fi
done

world=$(mktemp -d /tmp/brelin-figures-XXXXXX)
pids=()
finish() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$world"
}
trap finish EXIT
mkdir -p "$world"/{home,config,runtime,cache,data}
chmod 700 "$world/runtime"
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP SESSION_MANAGER IBUS_ENABLE_SYNC_MODE
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_RUNTIME_DIR="$world/runtime"
export XDG_CACHE_HOME="$world/cache" XDG_DATA_HOME="$world/data" LC_ALL=C.UTF-8 NO_AT_BRIDGE=1
export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus GDK_BACKEND=x11 QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS="unix:path=$world/bus" IBUS_ADDRESS="unix:path=$world/ibus"

dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
pids+=($!)
exec 3< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
pids+=($!) # the X server, ended with the rest so that the clean-up does not wait for it
read -r display <&3
export DISPLAY=":$display"
while [ ! -S "$world/bus" ]; do sleep 0.01; done
ibus-daemon --panel=disable --emoji-extension=disable --cache=none --address="$IBUS_ADDRESS" >/dev/null 2>&1 &
pids+=($!)
while [ ! -S "$world/ibus" ]; do sleep 0.01; done
gsettings set org.freedesktop.ibus.general preload-engines "['brelin']"
sleep 1 # the daemon reads its component files

now() { date +%s%N; }
start=$(now)
"$brelin" app >/dev/null 2>&1 &
app=$!
pids+=($app)
until ibus engine brelin 2>/dev/null; do sleep 0.005; done
ready=$(now)
echo "start to engine ready: $(((ready - start) / 1000000)) ms"
sleep 2
# `brelin app` runs the application in a child it starts again after a crash: the figures are the
# child's.
program=$(pgrep -n -P "$app" || echo "$app")
echo "resident memory after start: $(($(ps -o rss= -p "$program") / 1024)) MB"

"$client" --report "$world/text" >/dev/null 2>&1 &
pids+=($!)
while [ ! -f "$world/text" ]; do sleep 0.05; done
window=$(xdotool search --sync --onlyvisible --name "Brelin test GTK 3" | head -1)
xdotool windowfocus --sync "$window"
sleep 0.5

# Each key on its own through XTest, timed until the field reports the new text; Vietnamese mode,
# syllables without tone keys, so both engines make the same text. Brelin and IBus's keyboard engine
# that passes every key type in turn, a round of the keys each (bench/EngineTurns.h).
export BRELIN_REPORT_FILE="$world/text"
ibus engine xkb:us::eng
sleep 0.5
# IBus's own keyboard engines run in ibus-engine-simple, a child of the daemon.
simple=$(pgrep -n -f "ibus-engine-simple" -P "$(pgrep -n -f "ibus-daemon.*$world/ibus")")
export BRELIN_ENGINES="brelin=$program xkb:us::eng=$simple"
# The counters by the names in the header line of the CSV.
figures=$("$build/bench/KeyToTextBench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^name,/ { for (i = 1; i <= NF; i++) column[$i] = i; next }
             /^"KeyToText/ { for (name in column) print name, $column[name] }' | tr -d '"')
figure() { awk -v name="$1" '$1 == name { print $2 }' <<<"$figures"; }
echo "key-to-text latency, median: brelin $(figure brelin_median_us) us, pass-through engine $(figure pass_median_us) us"
echo "key-to-text latency, 99th percentile: brelin $(figure brelin_p99_us) us, pass-through engine $(figure pass_p99_us) us"
printf 'added by brelin at the median: %.1f %% (rounds: quartiles %.1f %% to %.1f %%)\n' \
    "$(figure added_median_pct)" "$(figure added_median_pct_q1)" "$(figure added_median_pct_q3)"
echo "processor time per key in the engine's process: brelin $(figure brelin_cpu_us_per_key) us," \
    "pass-through engine $(figure pass_cpu_us_per_key) us"
