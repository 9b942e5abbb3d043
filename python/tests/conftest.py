"""A field device (quorvan-cli field, its own process) on one end of a
null-modem cable of pseudo-terminals (quorvan-null-modem), and a central
station's working directory for the end the tests use.

QUORVAN_BIN_DIR names the folder of the programs (the build's cli/), and
QUORVAN_LIBRARY the libquorvan.so the module loads; QUORVAN_MIBS the sample MIB
set."""
from __future__ import annotations

import os
import shutil
import subprocess
import time
from pathlib import Path
from typing import Iterator, List

import pytest

BIN_DIR = Path(os.environ.get("QUORVAN_BIN_DIR", "/usr/bin"))
MIBS = Path(os.environ.get("QUORVAN_MIBS", "/usr/share/quorvan/mibs"))


def make_station(directory: Path) -> Path:
    directory.mkdir()
    for name in ["Mibi", "TreeCfg.ini", *(p.name for p in MIBS.glob("*.mib"))]:
        shutil.copy(MIBS / name, directory / name)
    return directory


def read_line(stream, what: str) -> str:
    line = stream.readline()
    if not line:
        raise RuntimeError(f"{what} ended before it was ready")
    return line.rstrip("\n")


class FieldDevice:
    def __init__(self, process: subprocess.Popen, station: Path, central_port: str) -> None:
        self.process, self.output = process, station / "field.out"
        self.central_port = central_port  # the cable's other end

    def inject(self, faults: str) -> None:
        """Spoils its answers as quorvan-cli field's --inject says, until told
        otherwise; waits for the device to say it took them."""
        said = f"Injecting: {faults.split()[0]}\n"
        before = self.output.read_text(errors="replace").count(said)
        self.process.stdin.write(f"inject {faults}\n")
        self.process.stdin.flush()
        for _ in range(100):
            if self.output.read_text(errors="replace").count(said) > before:
                return
            time.sleep(0.1)
        raise RuntimeError(f"the field device did not take inject {faults}")


@pytest.fixture(scope="session")
def cable() -> Iterator[List[str]]:
    process = subprocess.Popen([str(BIN_DIR / "quorvan-null-modem")], stdout=subprocess.PIPE, text=True)
    try:
        yield [read_line(process.stdout, "the cable"), read_line(process.stdout, "the cable")]
    finally:
        process.terminate()
        process.wait(timeout=10)


@pytest.fixture(scope="session")
def field_device(cable: List[str], tmp_path_factory: pytest.TempPathFactory) -> Iterator[FieldDevice]:
    station = make_station(tmp_path_factory.mktemp("field") / "station")
    with open(station / "field.out", "w") as output:
        process = subprocess.Popen([str(BIN_DIR / "quorvan-cli"), "--workdir", str(station), "field", "--port",
                                    cable[0]], stdin=subprocess.PIPE, stdout=output, stderr=subprocess.STDOUT,
                                   text=True)
    try:
        for _ in range(300):
            if "Field device answering" in (station / "field.out").read_text(errors="replace"):
                break
            if process.poll() is not None:
                raise RuntimeError("the field device stopped: " + (station / "field.out").read_text())
            time.sleep(0.1)
        yield FieldDevice(process, station, cable[1])
    finally:
        process.terminate()
        process.wait(timeout=10)


@pytest.fixture
def central(cable: List[str], field_device: FieldDevice, tmp_path: Path) -> Path:
    """A fresh working directory for the central station."""
    return make_station(tmp_path / "central")
