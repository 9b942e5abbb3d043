#!/usr/bin/env python3
"""A small conformance check of an NTCIP field device from Python: reads every
scalar of the working directory's MIB, writes each writable integer scalar
within its range and reads it back, writes one beyond its range (the device
must answer badValue), asks for an instance the MIB does not have (the
station refuses to send it), and walks one step with Get-next; prints one line per check and a summary.

    examples/conformance.py --workdir STATION --port /dev/ttyUSB0 [--timeout S]

The exit status is 0 when every check passed. The module quorvan must be
importable (PYTHONPATH=python from the source tree) and find libquorvan.so
(installed, or QUORVAN_LIBRARY=build/libquorvan.so).
"""
from __future__ import annotations

import argparse
import re
import sys
from typing import Callable, List, Tuple

from quorvan import Engine, Outcome, Refused, SnmpStatus

Check = Tuple[str, str, bool]  # what, outcome, passed


def describe(outcome: Outcome) -> str:
    if outcome.flags:
        return f"flags {outcome.flags!r}"
    if outcome.status != SnmpStatus.NO_ERROR:
        return f"{outcome.status.name} at {outcome.index}"
    return f"value {outcome.value}"


def bounds(syntax: str) -> Tuple[int, int] | None:
    found = re.fullmatch(r"INTEGER \((-?\d+)\.\.(-?\d+)\)", syntax)
    return (int(found.group(1)), int(found.group(2))) if found else None


def run_checks(engine: Engine) -> List[Check]:
    checks: List[Check] = []
    record: Callable[[str, Outcome, bool], None] = lambda what, outcome, passed: checks.append(
        (what, describe(outcome), passed))
    scalars = [entry for entry in engine.tree() if entry.kind == "Instance" and entry.name.endswith(".0")]
    for entry in scalars:
        node = engine.node(entry.name)
        if "read" not in node.access:
            continue
        outcome = engine.get(entry.name)
        record(f"Get {entry.name}", outcome, outcome.ok)
        limits = bounds(node.syntax)
        if limits is None or "write" not in node.access:
            continue
        low, high = limits
        value = (low + high) // 2
        outcome = engine.set({entry.name: value})
        record(f"Set {entry.name} = {value}", outcome, outcome.ok)
        outcome = engine.get(entry.name)
        record(f"Get {entry.name} reads {value} back", outcome, outcome.ok and outcome.value == str(value))
        outcome = engine.set({entry.name: high + 1})
        record(f"Set {entry.name} = {high + 1} is badValue", outcome, outcome.status == SnmpStatus.BAD_VALUE)
    if scalars:
        missing = scalars[0].name[:-2] + ".4242"
        try:
            engine.get(missing)
            checks.append((f"Get {missing} is refused", "sent", False))
        except Refused as refused:
            checks.append((f"Get {missing} is refused", refused.reason, True))
        outcome = engine.get_next(scalars[0].name)
        record(f"Get-next after {scalars[0].name}", outcome, outcome.ok and outcome.value != "")
    return checks


def print_table(checks: List[Check]) -> None:
    width = max((len(what) for what, _, _ in checks), default=5)
    print(f"{'Check':<{width}}  {'Result':<6}  Outcome")
    for what, outcome, passed in checks:
        print(f"{what:<{width}}  {'pass' if passed else 'FAIL':<6}  {outcome}")
    failed = sum(1 for _, _, passed in checks if not passed)
    print(f"{len(checks)} checks, {len(checks) - failed} passed, {failed} failed")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workdir", default=".", help="the station's working directory (its MIB)")
    parser.add_argument("--port", required=True, help="the line to the field device")
    parser.add_argument("--timeout", type=int, default=2, help="seconds to wait for each answer")
    arguments = parser.parse_args()
    with Engine(arguments.workdir, port=arguments.port, timeout=arguments.timeout) as engine:
        checks = run_checks(engine)
    print_table(checks)
    return 0 if checks and all(passed for _, _, passed in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
