#!/usr/bin/env bash
# Builds vkdesk and the logger simulator, starts the simulator on a
# pseudo-terminal, maps COM 1 to it (comports.ini next to the program) and
# starts vkdesk; under Xvfb when there is no display.
# Arguments go to the simulator, e.g. ./run.sh --records 200 --model 0
# With --modem first, the simulator answers through a Hayes modem mapped to
# COM 2 (COM 1 stays free), and the modem window finds it at once:
# ./run.sh --modem [--busy 0300000001 ...]
# With --tcp 1024 the same logger also listens on 127.0.0.1:1024, the logger's
# TCP port, with telnet negotiation when asked (--telnet-terminal-type ...).
set -euo pipefail
cd "$(dirname "$0")"

com=1
if [ "${1:-}" = "--modem" ]; then
    com=2
fi
source scripts/deps.sh
vk_install_deps run
vk_build --target vkdesk vklogger-sim

program=build/src/vkdesk
log=$(mktemp)
build/sim/vklogger-sim "$@" >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$log"' EXIT

pty=""
for _ in $(seq 100); do
    pty=$(sed -n 's/^vklogger-sim: pty //p' "$log" | head -n 1)
    [ -n "$pty" ] && break
    kill -0 $sim 2>/dev/null || break
    sleep 0.1
done
if [ -z "$pty" ]; then
    echo "The logger simulator did not start:" >&2
    cat "$log" >&2
    exit 1
fi
folder=$(dirname "$program")
if [ "$com" = 2 ]; then
    printf '\r\n%s\r\n' "$pty" >"$folder/comports.ini"
    printf ' 2 \r\n' >"$folder/pmodem.ini"
    # A first directory with the simulator in entry 1, only when there is none.
    if [ ! -s "$folder/modem.ini" ]; then
        printf 'Simulatore\r\n0301234567\r\n31/12/2030\r\n' >"$folder/modem.ini"
        for _ in $(seq 207); do printf '\r\n'; done >>"$folder/modem.ini"
    fi
    echo "Logger simulator behind a modem on $pty (COM 2): press \"Connessione Modem\""
else
    printf '%s\r\n' "$pty" >"$folder/comports.ini"
    echo "Logger simulator on $pty (COM 1)"
fi
tcp=$(sed -n 's/^vklogger-sim: tcp //p' "$log" | head -n 1)
if [ -n "$tcp" ]; then
    echo "The same logger over TCP on 127.0.0.1:$tcp"
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: starting vkdesk under Xvfb (xvfb-run)."
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
else
    "$program"
fi
