"""The Python module against a field device over pseudo-terminals."""
from __future__ import annotations

import subprocess
from pathlib import Path

import pytest

import quorvan
from quorvan import Engine, ErrorFlags, Refused, SnmpStatus


def test_engine_without_a_line_reads_the_tree(central: Path) -> None:
    with Engine(central) as engine:
        node = engine.node("demoTemperature.0")
        assert (node.name, node.oid, node.syntax) == ("demoTemperature.0", "1.3.6.1.4.1.1206.4.2.99.1.3.0",
                                                      "INTEGER (-40..85)")
        assert node.value_type == quorvan.ValueType.INTEGER
        engine.set_value("demoTemperature.0", -12)
        assert engine.node("1.3.6.1.4.1.1206.4.2.99.1.3.0").value == "-12"
        entries = engine.tree()
        assert entries[0] == quorvan.TreeEntry("Node", "iso", "1", 0)
        leaf = next(entry for entry in entries if entry.name == "demoTemperature")
        assert (leaf.kind, leaf.syntax, leaf.access) == ("Leaf", "INTEGER (-40..85)", "read-write")


@pytest.mark.parametrize("call, reason", [
    (lambda engine: engine.node("noSuchThing"), "no node has that name or OID"),
    (lambda engine: engine.set_value("demoTemperature.0", 99), "does not fit the object's syntax"),
    (lambda engine: engine.start_capture("/no-such-folder/line.pcapng"), "Cannot open the capture file"),
])
def test_refusals_are_exceptions_with_their_reason(central: Path, call, reason: str) -> None:
    with Engine(central) as engine:
        with pytest.raises(Refused) as refused:
            call(engine)
        assert reason in refused.value.reason


def test_a_missing_mib_is_refused_and_the_engine_shut_down(tmp_path: Path) -> None:
    (tmp_path / "TreeCfg.ini").write_text("")
    with pytest.raises(Refused) as refused:
        with Engine(tmp_path):
            pass
    assert refused.value.call == "CompileMIB"
    assert Path.cwd() != tmp_path


def test_get_set_and_get_next_as_central_station(central: Path, field_device) -> None:
    with Engine(central, port=field_device.central_port, timeout=3) as engine:
        written = engine.set({"demoTemperature.0": -7})
        assert written.ok, written
        read = engine.get("demoTemperature.0")
        assert (read.flags, read.status, read.value) == (ErrorFlags.NONE, SnmpStatus.NO_ERROR, "-7")
        following = engine.get_next("demoTemperature.0")
        assert following.ok and following.value.startswith("1.3.6.1.4.1.1206.4.2.99.1.")
        refused = engine.set({"demoTemperature.0": 1000})
        assert not refused.ok and refused.status == SnmpStatus.BAD_VALUE and refused.index == 1
        assert any("demoTemperature" in line for line in engine.lines)


def test_a_capture_holds_the_request_and_its_answer(central: Path, field_device, tmp_path: Path) -> None:
    capture = tmp_path / "line.pcapng"
    with Engine(central, port=field_device.central_port, timeout=3) as engine:
        engine.start_capture(capture)
        assert engine.get("demoTemperature.0").ok
        engine.stop_capture()
    read = subprocess.run(["tshark", "-n", "-r", str(capture), "-T", "fields", "-e", "frame.packet_flags_direction"],
                          capture_output=True, text=True, check=True)
    assert read.stdout.split() == ["0x00000002", "0x00000001"]


@pytest.mark.parametrize("name, value, shown", [
    ("demoTemperature.0", -40, "-40"),
    ("demoOctets.0", b"\x41\x00\xff\x7e", "41 00 FF 7E"),
    ("demoName.0", "lane 3", "lane 3"),
])
def test_each_kind_of_value_is_written_and_read_back(central: Path, field_device, name: str, value,
                                                     shown: str) -> None:
    with Engine(central, port=field_device.central_port, timeout=3) as engine:
        assert engine.set({name: value}).ok
        read = engine.get(name)
    assert read.ok and read.value == shown


def test_a_spoiled_answer_sets_its_flag(central: Path, field_device) -> None:
    field_device.inject("bad-crc 1")
    try:
        with Engine(central, port=field_device.central_port, timeout=2) as engine:
            outcome = engine.get("demoTemperature.0")
    finally:
        field_device.inject("none")
    assert ErrorFlags.INVALID_CRC in outcome.flags, outcome
    assert not outcome.ok


def test_a_macro_run_gives_its_verdicts(central: Path, field_device, tmp_path: Path) -> None:
    script = tmp_path / "check.mac"
    script.write_text(
        "int id; int flags; int status; int index; int ok; string message[200]; string value[100];\n"
        "setField_SizeOfTheArray(1); setField_arraylist(\"demoTemperature.0\", 1);\n"
        "id = sendGet(); flags = getError(message, id, status, index); clearErrorState(id);\n"
        "ok = 0; if (flags == 0 && status == 0) begin ok = 1 end; verdict(\"Get answered\", ok);\n"
        "ok = 0; verdict(\"always fails\", ok);\n")
    with Engine(central, port=field_device.central_port, timeout=3) as engine:
        run = engine.macro(script)
    assert run.completed
    assert run.verdicts == [quorvan.Verdict("Get answered", True), quorvan.Verdict("always fails", False)]
    assert not run.passed
