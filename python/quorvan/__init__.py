"""Quorvan, the NTCIP test station, from Python: the engine of libquorvan.so
through its flat C interface (ctypes; no compiler needed).

    from quorvan import Engine
    with Engine("station", port="/dev/pts/4", timeout=2) as engine:
        print(engine.get("demoTemperature.0"))

The library is found through QUORVAN_LIBRARY (a path) or the system's
library path (libquorvan.so.0).
"""
from .engine import Engine
from .values import (ErrorFlags, MacroRun, Node, Outcome, Refused, Role, SnmpStatus, TreeEntry, ValueType,
                     Verdict)

__all__ = ["Engine", "ErrorFlags", "MacroRun", "Node", "Outcome", "Refused", "Role", "SnmpStatus", "TreeEntry",
           "ValueType", "Verdict"]
