#!/bin/bash
# Captures of short sessions between a field device and a central station,
# each its own process with --capture, over a pseudo-terminal pair (PMPP, SNMP
# and STMP), over PPP on the same pair, and over UDP; each file read by tshark
# with the station's dissector (check_capture.py). The field device is killed
# with SIGKILL, so its capture is what a killed run leaves.
#
#   tests/capture/capture-session.sh BUILD_DIR RUN_DIR
set -u

build=${1:?build directory}
run=${2:?run directory}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cli=$build/cli/quorvan-cli
cable=$build/cli/quorvan-null-modem
check=$source_dir/tests/capture/check_capture.py
dissector=$source_dir/wireshark/quorvan.lua

rm -rf "$run"
mkdir -p "$run"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "capture session: $*" >&2; exit 1; }

# A station's working directory with the bundled MIB modules.
station() {
    mkdir -p "$run/$1"
    cp "$source_dir/mibs/Mibi" "$source_dir/mibs/"*.mib "$source_dir/mibs/TreeCfg.ini" "$run/$1/"
}

wait_for() {
    for _ in $(seq 100); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "gave up waiting for \"$2\" in $1"
}

# session NAME FIELD_PORT CENTRAL_PORT [LINE OPTIONS...]: the field device
# answers a set, a get of two objects, a get-next (and, on PMPP, an STMP
# get); then it is killed.
session() {
    local name=$1 field_port=$2 central_port=$3
    shift 3
    station "$name/field"
    station "$name/central"
    "$cli" --workdir "$run/$name/field" field --port "$field_port" --capture "$run/$name/field.pcapng" "$@" \
        < /dev/null > "$run/$name/field.txt" 2>&1 &
    local field_pid=$!
    pids+=("$field_pid")
    wait_for "$run/$name/field.txt" "Field device answering on"
    local requests=("set demoName.0=MainStreet" "get demoName.0 demoInteger.0" "getnext demoInteger.0")
    [ "$name" = serial ] && requests+=("get --stmp demoInteger.0")
    local n=0
    for request in "${requests[@]}"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        "$cli" --workdir "$run/$name/central" $request --port "$central_port" --timeout 5 \
            --capture "$run/$name/central-$n.pcapng" "$@" > "$run/$name/central-$n.txt" 2>&1 \
            || fail "$name: $request failed: $(cat "$run/$name/central-$n.txt")"
    done
    kill -KILL "$field_pid"
    wait "$field_pid" 2>/dev/null
}

"$cable" > "$run/cable.txt" &
pids+=($!)
for _ in $(seq 100); do [ "$(wc -l < "$run/cable.txt")" -ge 2 ] && break; sleep 0.1; done
central_port=$(sed -n 1p "$run/cable.txt")
field_port=$(sed -n 2p "$run/cable.txt")
[ -n "$field_port" ] || fail "the null-modem cable did not come up"

status=0
session serial "$field_port" "$central_port"
python3 "$check" "$run/serial/field.pcapng" "$dissector" --snmp 3 --protocols stmp || status=1
for n in 1 2 3; do python3 "$check" "$run/serial/central-$n.pcapng" "$dissector" --snmp 2 || status=1; done
python3 "$check" "$run/serial/central-4.pcapng" "$dissector" --snmp 0 --protocols stmp || status=1

# quorvan-gateway between net-snmp's snmpget on UDP and a field device on the
# serial line: both sides in one capture.
station gateway
"$cli" --workdir "$run/gateway" field --port "$field_port" < /dev/null > "$run/gateway/field.txt" 2>&1 &
field_pid=$!
pids+=("$field_pid")
wait_for "$run/gateway/field.txt" "Field device answering on"
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/cli/quorvan-gateway" field --udp "127.0.0.1:$port" --line "$central_port" \
    --capture "$run/gateway/gateway.pcapng" > "$run/gateway/gateway.txt" 2>&1 &
gateway_pid=$!
pids+=("$gateway_pid")
wait_for "$run/gateway/gateway.txt" "Gateway carrying SNMP"
MIBS= MIBDIRS=/nonexistent snmpget -v1 -c public -t 5 -r 0 "127.0.0.1:$port" .1.3.6.1.4.1.1206.4.2.99.1.1.0 \
    > "$run/gateway/snmpget.txt" 2>&1 || fail "snmpget through the gateway: $(cat "$run/gateway/snmpget.txt")"
kill -KILL "$gateway_pid" "$field_pid"
wait "$gateway_pid" "$field_pid" 2>/dev/null
python3 "$check" "$run/gateway/gateway.pcapng" "$dissector" --snmp 4 --protocols pmpp,udp || status=1

ppp=(--link ppp --secret orchid --restart-ms 150)
session ppp "$field_port" "$central_port" "${ppp[@]}"
python3 "$check" "$run/ppp/field.pcapng" "$dissector" --snmp 3 --protocols lcp,chap || status=1
for n in 1 2 3; do python3 "$check" "$run/ppp/central-$n.pcapng" "$dissector" --snmp 2 --protocols lcp,chap || status=1; done

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
session udp "udp:127.0.0.1:$port" "udp:127.0.0.1:$port"
python3 "$check" "$run/udp/field.pcapng" "$dissector" --snmp 3 --protocols udp || status=1
for n in 1 2 3; do python3 "$check" "$run/udp/central-$n.pcapng" "$dissector" --snmp 2 --protocols udp || status=1; done

[ $status -eq 0 ] && echo "capture session: every capture decodes"
exit $status
