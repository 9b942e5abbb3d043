"""The station's codes and outcomes as Python values."""
from __future__ import annotations

import enum
from dataclasses import dataclass, field
from typing import List, Optional


class Role(enum.IntEnum):
    CENTRAL = 1
    FIELD = 2


class ValueType(enum.IntEnum):
    INTEGER = 2
    OCTET_STRING = 4
    OBJECT_IDENTIFIER = 6
    DISPLAY_TEXT = 22


class ErrorFlags(enum.IntFlag):
    """The error flags of a request's outcome (their sum is GetError's result)."""
    NONE = 0
    PROTOCOL_MISMATCH = 0x00001
    INVALID_RESPONSE = 0x00002
    NO_RESPONSE = 0x00010
    ENCODING_STYLE = 0x00020
    NO_INSTANCE = 0x00040
    OBJECT_MISMATCH = 0x00080
    INVALID_SEQUENCE = 0x00400
    INVALID_LENGTH = 0x00800
    SCRAMBLED = 0x01000
    INVALID_ADDRESS = 0x02000
    INVALID_CONTROL = 0x04000
    INVALID_CRC = 0x08000
    INVALID_IPI = 0x10000
    LINE_LOST = 0x20000


class SnmpStatus(enum.IntEnum):
    """The error status of an SNMPv1 response (RFC 1157)."""
    NO_ERROR = 0
    TOO_BIG = 1
    NO_SUCH_NAME = 2
    BAD_VALUE = 3
    READ_ONLY = 4
    GEN_ERR = 5


class Refused(Exception):
    """The engine refused a call; reason says why, in the engine's words."""

    def __init__(self, call: str, reason: str) -> None:
        super().__init__(f"{call}: {reason}")
        self.call = call
        self.reason = reason


@dataclass(frozen=True)
class Outcome:
    """What became of one request."""
    request_id: int
    flags: ErrorFlags
    message: str
    status: SnmpStatus
    index: int
    value: str

    @property
    def ok(self) -> bool:
        """No error flag and no SNMP error status."""
        return self.flags == ErrorFlags.NONE and self.status == SnmpStatus.NO_ERROR


@dataclass(frozen=True)
class Node:
    """One node of the object tree, as GetNodeInfo reports it."""
    name: str
    oid: str
    syntax: str
    access: str
    status: str
    value: str
    value_type: Optional[ValueType]


@dataclass(frozen=True)
class TreeEntry:
    """One line of the tree listing: its kind (Node, Table, Row, Leaf, Group,
    Instance), name, dotted OID, depth, and syntax and access where it has them."""
    kind: str
    name: str
    oid: str
    depth: int
    syntax: str = ""
    access: str = ""


@dataclass(frozen=True)
class Verdict:
    name: str
    passed: bool


@dataclass(frozen=True)
class MacroRun:
    """A macro script's run: completed (parsed and ran to its end), its
    verdicts in the order recorded, and the lines it displayed."""
    completed: bool
    verdicts: List[Verdict] = field(default_factory=list)
    lines: List[str] = field(default_factory=list)

    @property
    def passed(self) -> bool:
        return self.completed and all(verdict.passed for verdict in self.verdicts)
