"""examples/conformance.py against the field device: every check passes and
the table says so."""
from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "conformance.py"


def test_conformance_example_passes_against_the_field_device(central: Path, field_device) -> None:
    done = subprocess.run([sys.executable, str(EXAMPLE), "--workdir", str(central), "--port",
                           field_device.central_port, "--timeout", "3"],
                          capture_output=True, text=True, timeout=120, env=dict(os.environ))
    table = done.stdout[done.stdout.index("Check "):]
    assert done.returncode == 0, table
    bad_value = next(line for line in table.splitlines() if "Set demoTemperature.0 = 86 is badValue" in line)
    assert bad_value.split()[-4:] == ["pass", "BAD_VALUE", "at", "1"]
    assert "FAIL" not in table
    assert table.splitlines()[-1].endswith(" failed") and " 0 failed" in table.splitlines()[-1]
