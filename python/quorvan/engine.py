"""The station's engine as a Python object."""
from __future__ import annotations

import ctypes
import os
import threading
from pathlib import Path
from typing import Callable, Dict, Iterable, List, Optional, Tuple, Union

from . import _library as c
from .values import (ErrorFlags, MacroRun, Node, Outcome, Refused, Role, SnmpStatus, TreeEntry, ValueType,
                     Verdict)

Value = Union[int, str, bytes]


class Engine:
    """The engine of libquorvan.so, working in its own directory.

    Use it as a context manager: entering starts the engine in workdir (the
    MIB there is compiled from "Mibi" when it exists, else "Mibi.out" is
    read) and opens port when one is given; leaving always shuts it down and
    returns to the directory it came from. The engine is one per process.

        with Engine("station", port="/dev/pts/4", timeout=2) as engine:
            outcome = engine.get("demoTemperature.0")
    """

    def __init__(self, workdir: Union[str, Path] = ".", *, port: str = "", baud: int = 0,
                 role: Role = Role.CENTRAL, timeout: Optional[int] = None, community: str = "Orchid",
                 drop: int = 1, on_line: Optional[Callable[[str], None]] = None) -> None:
        self.workdir = Path(workdir).resolve()
        self.port, self.baud, self.role, self.timeout = port, baud, role, timeout
        self.community, self.drop = community, drop
        self.lines: List[str] = []
        self._on_line = on_line
        self._lines_lock = threading.Lock()
        self._display = c.DisplayCallback(self._show)  # kept alive as long as the engine may call it
        self._previous_dir: Optional[str] = None
        self._lib = c.library()

    # ---- life cycle ---------------------------------------------------------

    def __enter__(self) -> "Engine":
        self._previous_dir = os.getcwd()
        os.chdir(self.workdir)
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exception: object) -> None:
        self._stop()

    def _start(self) -> None:
        lib = self._lib
        # With a time-out of its own the port is opened by SetRunParams, so the
        # settings file keeps its own port and time-out.
        port_at_init = "" if self.timeout else self.port
        if lib.Init(port_at_init.encode(), self.baud, None, int(self.role), None, None, 0) != 0:
            raise Refused("Init", c.take_text(lib.GetPortError()) or c.refusal_reason("the port did not open"))
        if self.port and self.timeout:
            baud, time_out, port = ctypes.c_uint16(), ctypes.c_uint16(), ctypes.create_string_buffer(c.PORT_NAME_SIZE)
            lib.GetParams(ctypes.byref(baud), port, ctypes.byref(time_out))
            if lib.SetRunParams(self.baud or baud.value, self.port.encode(), self.timeout) != 0:
                raise Refused("SetRunParams", c.take_text(lib.GetPortError()) or "the port did not open")
        output_name = ctypes.create_string_buffer(b"Mibi.out", 32)
        compile_flag = 1 if Path("Mibi").exists() else 0
        result = lib.CompileMIB(b"Mibi", output_name, b"Errors.out", compile_flag)
        if result != 0:
            reason = c.take_text(lib.GetCompileError())
            raise Refused("CompileMIB", reason or f"the MIB did not load (result {result}; see Errors.out)")
        if self.port and lib.StartReceiverThread(self._display, None) != 0:
            raise Refused("StartReceiverThread", c.refusal_reason("the receiver thread did not start"))

    def _stop(self) -> None:
        self._lib.Shutdown()
        if self._previous_dir is not None:
            os.chdir(self._previous_dir)
            self._previous_dir = None

    def _show(self, text: bytes) -> int:
        line = text.decode("utf-8", "replace") if text else ""
        with self._lines_lock:
            self.lines.append(line)
        if self._on_line is not None:
            self._on_line(line)
        return 0

    # ---- the tree -----------------------------------------------------------

    def node(self, name: str) -> Node:
        """What the engine knows of one node, by name or dotted OID."""
        found = self._node_info(name)
        if found is None:
            raise Refused("GetNodeInfo", c.refusal_reason(f"no node is named or numbered {name}"))
        texts, code = found
        try:
            value_type: Optional[ValueType] = ValueType(code)
        except ValueError:
            value_type = None
        return Node(name=texts["name"], oid=texts["oid"], syntax=texts["syntax"], access=texts["access"],
                    status=texts["status"], value=texts["value"], value_type=value_type)

    def _node_info(self, name: str) -> Optional[Tuple[Dict[str, str], int]]:
        """GetNodeInfo's texts (the engine's copies freed) and value type code,
        or None for a name the tree does not have."""
        info = c.NodeInfo()
        if self._lib.GetNodeInfo(name.encode(), ctypes.byref(info)) == -1:
            return None
        texts = {key: c.take_text(getattr(info, key))
                 for key in ("syntax", "access", "status", "further", "oid", "value", "name")}
        return texts, info.value_type

    def set_value(self, name: str, value: Value) -> None:
        """Stores an instance's value in the tree (what a field device answers with)."""
        result = self._lib.SetInstanceValue(name.encode(), _value_text(value).encode(), 0)
        if result != 0:
            reasons = {2: "unknown name", 3: "bad value", 4: "read-only"}
            raise Refused("SetInstanceValue", c.refusal_reason(f"{name}: {reasons.get(result, result)}"))

    def start_capture(self, path: Union[str, Path]) -> None:
        """Captures every frame of the line from now on into a pcapng file
        (Wireshark reads it with share/quorvan/wireshark/quorvan.lua)."""
        if self._lib.StartCapture(str(path).encode()) != 0:
            raise Refused("StartCapture", c.refusal_reason(f"{path}: the capture did not start"))

    def stop_capture(self) -> None:
        """Ends the capture, if one runs."""
        self._lib.StopCapture()

    def tree(self) -> List[TreeEntry]:
        """Every node of the loaded tree, in identifier order."""
        listing = ctypes.c_void_p()
        if self._lib.GetTreeListing(ctypes.byref(listing)) != 0:
            raise Refused("GetTreeListing", c.refusal_reason("the tree is empty"))
        return [_tree_entry(line) for line in c.take_text(listing.value).splitlines() if line.strip()]

    # ---- requests -----------------------------------------------------------

    def get(self, *names: str, stmp: bool = False) -> Outcome:
        """A Get of the objects as the central station."""
        return self._request("get", [(name, "") for name in names], stmp)

    def get_next(self, *names: str, stmp: bool = False) -> Outcome:
        """A Get-next; the outcome's value names the next instance."""
        return self._request("get_next", [(name, "") for name in names], stmp)

    def set(self, values: Dict[str, Value], *, stmp: bool = False) -> Outcome:
        """A Set of each object to its value: an int, a str, or bytes for octets."""
        return self._request("set", list(values.items()), stmp)

    def _request(self, kind: str, bindings: List[tuple], stmp: bool) -> Outcome:
        if not 1 <= len(bindings) <= c.MAX_OBJECTS:
            raise ValueError(f"a request carries 1 to {c.MAX_OBJECTS} objects")
        request = c.MessageRequest()
        keep = []  # the texts the request points to, alive until it is sent
        for field, text in (("protocol", b"STMP" if stmp else b"SNMP"), ("class_name", b"Class B"),
                            ("community", self.community.encode())):
            keep.append(text)
            setattr(request, field, text)
        request.address = self.drop
        setattr(request, kind, 1)
        request.object_count = len(bindings)
        for i, (name, value) in enumerate(bindings):
            value_type, text = self._typed_value(name, value)
            keep += [name.encode(), text.encode()]
            request.object_names[i], request.values[i] = keep[-2], keep[-1]
            request.value_types[i] = int(value_type)
        request_id = self._lib.SendData(ctypes.byref(request), self._display, None, 1)
        if request_id == -1:
            raise Refused("SendData", c.refusal_reason("the request could not be encoded or sent"))
        message, value = ctypes.c_void_p(), ctypes.c_void_p()
        status, index = ctypes.c_int32(), ctypes.c_int32()
        result = self._lib.GetError(request_id, ctypes.byref(message), ctypes.byref(status), ctypes.byref(index))
        self._lib.GetResponseValue(request_id, ctypes.byref(value))
        self._lib.ClearErrorState(request_id)
        if result == -1:
            raise Refused("GetError", c.refusal_reason(f"no outcome is known for request {request_id}"))
        try:
            snmp_status = SnmpStatus(status.value)
        except ValueError:
            snmp_status = SnmpStatus.GEN_ERR
        return Outcome(request_id=request_id, flags=ErrorFlags(result), message=c.take_text(message.value),
                       status=snmp_status, index=index.value, value=c.take_text(value.value))

    def _typed_value(self, name: str, value: Value) -> tuple:
        """The value's type code and text: octets for bytes, else as the engine
        types the object's value (a number, an identifier, or characters)."""
        if isinstance(value, (bytes, bytearray)):
            return ValueType.OCTET_STRING, _value_text(value)
        found = self._node_info(name)
        value_type = ValueType.DISPLAY_TEXT
        if found is not None and found[1] in (ValueType.INTEGER, ValueType.OBJECT_IDENTIFIER):
            value_type = ValueType(found[1])
        return value_type, _value_text(value)

    # ---- macros -------------------------------------------------------------

    def macro(self, script: Union[str, Path], answers: Iterable[str] = ()) -> MacroRun:
        """Runs a macro script as the central station and waits for its end;
        its prompts are answered by answers in turn (then with nothing)."""
        pending = list(answers)
        lines: List[str] = []

        def show(text: bytes) -> int:
            lines.append(text.decode("utf-8", "replace") if text else "")
            return 0

        def user_input(answer: ctypes.POINTER(ctypes.c_void_p), _prompt: bytes) -> int:
            answer[0] = c.malloc_text(pending.pop(0)) if pending else None
            return 0

        display, prompt = c.DisplayCallback(show), c.UserInputCallback(user_input)
        path = str(Path(self._previous_dir or os.getcwd(), script).resolve())
        if self._lib.Macro(path.encode(), display, prompt, None) != 0:
            raise Refused("Macro", c.refusal_reason("a macro run is still going, or there is no engine"))
        verdicts = ctypes.c_void_p()
        completed = self._lib.WaitForMacro(self._lib.GetMacroHandle(), ctypes.byref(verdicts)) == 0
        recorded = [Verdict(name=line[2:], passed=line.startswith("1 "))
                    for line in c.take_text(verdicts.value).splitlines() if line]
        return MacroRun(completed=completed, verdicts=recorded, lines=lines)


def _value_text(value: Value) -> str:
    if isinstance(value, (bytes, bytearray)):
        return " ".join(f"{octet:02X}" for octet in value)
    return str(value)


def _tree_entry(line: str) -> TreeEntry:
    depth = (len(line) - len(line.lstrip(" "))) // 2
    head, _, rest = line.strip().partition(" [")
    kind, name, oid = (head.split(" ") + ["", ""])[:3]
    syntax, access = "", ""
    if rest:
        syntax, _, access = rest.rpartition("] ")
    return TreeEntry(kind=kind, name=name, oid=oid, depth=depth, syntax=syntax, access=access.strip())
