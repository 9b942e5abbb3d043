"""libquorvan.so through ctypes: finding it, and the signatures of the calls
this module makes. Texts the engine hands out are allocated with malloc and
freed here with libc's free."""
from __future__ import annotations

import ctypes
import ctypes.util
import os
from typing import Optional

MAX_OBJECTS = 26
PORT_NAME_SIZE = 256

DisplayCallback = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_char_p)
UserInputCallback = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.POINTER(ctypes.c_void_p), ctypes.c_char_p)


class MessageRequest(ctypes.Structure):
    _fields_ = [
        ("protocol", ctypes.c_char_p),
        ("class_name", ctypes.c_char_p),
        ("community", ctypes.c_char_p),
        ("request_id", ctypes.c_int32),
        ("address", ctypes.c_int32),
        ("group_address", ctypes.c_int32),
        ("get", ctypes.c_int32),
        ("get_next", ctypes.c_int32),
        ("set", ctypes.c_int32),
        ("type4", ctypes.c_int32),
        ("type5", ctypes.c_int32),
        ("dynamic_object", ctypes.c_int32),
        ("normal_snmp", ctypes.c_int32),
        ("dyn_obj_number", ctypes.c_int32),
        ("reserved", ctypes.c_int32),
        ("edit_byte_stream", ctypes.c_int32),
        ("object_count", ctypes.c_int32),
        ("object_names", ctypes.c_char_p * MAX_OBJECTS),
        ("values", ctypes.c_char_p * MAX_OBJECTS),
        ("value_types", ctypes.c_uint8 * MAX_OBJECTS),
    ]


class NodeInfo(ctypes.Structure):
    _fields_ = [
        ("syntax", ctypes.c_void_p),
        ("access", ctypes.c_void_p),
        ("status", ctypes.c_void_p),
        ("further", ctypes.c_void_p),
        ("oid", ctypes.c_void_p),
        ("value", ctypes.c_void_p),
        ("value_type", ctypes.c_uint8),
        ("instance", ctypes.c_char * 23),
        ("name", ctypes.c_void_p),
        ("neg_lower", ctypes.c_int32),
        ("neg_upper", ctypes.c_int32),
        ("lower", ctypes.c_int32),
        ("upper", ctypes.c_int32),
    ]


def _find() -> str:
    """QUORVAN_LIBRARY when set, else the installed libquorvan.so.0."""
    return os.environ.get("QUORVAN_LIBRARY") or ctypes.util.find_library("quorvan") or "libquorvan.so.0"


def _declare(lib: ctypes.CDLL) -> None:
    i32, text, out_text = ctypes.c_int32, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p)
    signatures = {
        "Init": (i32, [text, ctypes.c_uint16, ctypes.c_char_p, i32, ctypes.c_void_p, ctypes.c_void_p, i32]),
        "Shutdown": (i32, []),
        "StartReceiverThread": (i32, [DisplayCallback, ctypes.c_void_p]),
        "CompileMIB": (i32, [text, ctypes.c_char_p, text, i32]),
        "GetCompileError": (ctypes.c_void_p, []),
        "GetPortError": (ctypes.c_void_p, []),
        "GetNodeInfo": (i32, [text, ctypes.POINTER(NodeInfo)]),
        "GetTreeListing": (i32, [out_text]),
        "SetInstanceValue": (i32, [text, text, i32]),
        "SetRunParams": (i32, [ctypes.c_uint16, text, i32]),
        "GetParams": (None, [ctypes.POINTER(ctypes.c_uint16), ctypes.c_char_p, ctypes.POINTER(ctypes.c_uint16)]),
        "SendData": (i32, [ctypes.POINTER(MessageRequest), DisplayCallback, ctypes.c_void_p, ctypes.c_uint8]),
        "GetError": (i32, [i32, out_text, ctypes.POINTER(i32), ctypes.POINTER(i32)]),
        "GetResponseValue": (i32, [i32, out_text]),
        "ClearErrorState": (i32, [i32]),
        "Macro": (i32, [text, DisplayCallback, UserInputCallback, ctypes.c_void_p]),
        "GetMacroHandle": (i32, []),
        "WaitForMacro": (i32, [i32, out_text]),
        "GetLastRefusal": (ctypes.c_void_p, []),
        "StartCapture": (i32, [text]),
        "StopCapture": (i32, []),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(lib, name)
        function.restype, function.argtypes = result, arguments


_lib: Optional[ctypes.CDLL] = None
_libc = ctypes.CDLL(None)
_libc.free.argtypes = [ctypes.c_void_p]
_libc.malloc.argtypes = [ctypes.c_size_t]
_libc.malloc.restype = ctypes.c_void_p


def library() -> ctypes.CDLL:
    """The engine, loaded on first use."""
    global _lib
    if _lib is None:
        lib = ctypes.CDLL(_find())
        _declare(lib)
        _lib = lib
    return _lib


def take_text(address: Optional[int]) -> str:
    """An engine text as a str; the engine's copy is freed."""
    if not address:
        return ""
    try:
        return ctypes.string_at(address).decode("utf-8", "replace")
    finally:
        _libc.free(address)


def malloc_text(value: str) -> int:
    """A copy of value in memory from malloc, for the engine to free."""
    data = value.encode() + b"\0"
    address = _libc.malloc(len(data))
    ctypes.memmove(address, data, len(data))
    return address


def refusal_reason(fallback: str) -> str:
    """Why the engine refused this thread's last call, when it says."""
    lib = library()
    return take_text(lib.GetLastRefusal()) or fallback
