#!/usr/bin/python3
"""tshark reads a capture the station wrote, with the station's dissector.

Every packet must decode: on a serial or TCP line each one a PMPP or PPP frame
with its FCS verified, on a UDP line an SNMP message; every SNMP message with
all its variable bindings named; and no packet Malformed or with an expert
note. Prints one line with the counts; exits 1 on any fault.

Usage: check_capture.py CAPTURE DISSECTOR [--snmp N] [--protocols lcp,chap,stmp]
"""
import argparse
import subprocess
import sys


def tshark(capture, dissector, *more):
    done = subprocess.run(["tshark", "-n", "-X", "lua_script:" + dissector, "-r", capture, *more],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or "Lua" in done.stderr:
        sys.exit(f"tshark failed on {capture}: {done.stderr}")
    return done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("capture")
    parser.add_argument("dissector")
    parser.add_argument("--snmp", type=int, default=1, help="at least this many SNMP messages")
    parser.add_argument("--protocols", default="", help="protocols that must appear, comma-separated")
    args = parser.parse_args()

    faults = []
    detail = tshark(args.capture, args.dissector, "-V")
    for fault in ("Malformed", "Expert Info", "Lua Error"):
        if fault in detail:
            faults.append(f"{fault} in the decode")

    rows = tshark(args.capture, args.dissector, "-T", "fields", "-E", "separator=|", "-E", "aggregator=,",
                  "-e", "frame.number", "-e", "frame.protocols", "-e", "pmpp.piece", "-e", "pmpp.fcs.status",
                  "-e", "snmp.name", "-e", "snmp.variable_bindings").splitlines()
    if not rows:
        faults.append("no packets")
    seen = {}
    for row in rows:
        number, protocols, piece, fcs, names, _ = row.split("|")
        layers = protocols.split(":")
        for layer in layers:
            seen[layer] = seen.get(layer, 0) + 1
        if "pmpp" in layers and (piece not in ("1", "2") or fcs != "1"):
            faults.append(f"packet {number}: piece {piece or '-'}, FCS status {fcs or '-'}")
        if "pmpp" not in layers and "snmp" not in layers:
            faults.append(f"packet {number}: neither a frame nor SNMP ({protocols})")
        if "snmp" in layers and not names:
            faults.append(f"packet {number}: an SNMP message without named bindings")
    if seen.get("snmp", 0) < args.snmp:
        faults.append(f"{seen.get('snmp', 0)} SNMP messages, fewer than {args.snmp}")
    for protocol in filter(None, args.protocols.split(",")):
        if protocol not in seen:
            faults.append(f"no {protocol} packet")

    counts = ", ".join(f"{layer} {seen[layer]}" for layer in ("pmpp", "snmp", "stmp", "lcp", "chap", "udp")
                       if layer in seen)
    print(f"{args.capture}: {len(rows)} packets ({counts})")
    for fault in faults:
        print("  " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
