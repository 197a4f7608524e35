#!/usr/bin/env bash
# pip install of the Python module from the source tree, as the README shows it: a virtual
# environment with the system's site packages, `pip install --no-build-isolation`, and
# nothing from an index (--no-index). The module installed there must import from outside
# the source tree and give the numbers vellmar-run gives for the same case.
#
# Usage: pip_install_check.sh SOURCE_DIR BUILD_DIR VELLMAR_RUN VERSION
# Exit status 77 (skipped) when the system's Python has no venv or no pip to do it with.
set -euo pipefail
source_dir=$1
build_dir=$2
vellmar_run=$3
version=$4
python=/usr/bin/python3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$python" -m venv --system-site-packages "$scratch/venv" > "$scratch/venv.log" 2>&1 ||
    ! "$scratch/venv/bin/python" -m pip --version > /dev/null 2>&1; then
    echo "skipped: $python cannot make a virtual environment with pip"
    cat "$scratch/venv.log"
    exit 77
fi

# The CMake build of the wheel is kept in the build tree, so that a second run is quick.
PIP_NO_INPUT=1 "$scratch/venv/bin/python" -m pip install --no-index --no-build-isolation \
    --no-cache-dir --config-settings="build-dir=$build_dir/pip-wheel-build" "$source_dir"

cd "$scratch"
"$vellmar_run" --flow-rate 2 --tube-length 5 --summary run.json --output run.txt > /dev/null
"$scratch/venv/bin/python" - "$scratch" "$version" <<'PYTHON'
import json
import os
import sys

import vellmar

scratch, version = sys.argv[1], sys.argv[2]
# The installed module, not one found through PYTHONPATH or the source tree.
where = os.path.realpath(vellmar.__file__)
assert where.startswith(os.path.realpath(os.path.join(scratch, "venv"))), where
assert vellmar.__version__ == version, (vellmar.__version__, version)
with open(os.path.join(scratch, "run.json"), encoding="utf-8") as stream:
    expected = json.load(stream)["exit"]["pressure_drop"]
result = vellmar.run(flow_rate=2, tube_length=5)
assert result.pressure_drop[-1] == expected, (result.pressure_drop[-1], expected)
rows = vellmar.sweep(flow_rate="1:2:2", tube_length=5, as_frame=False)
assert rows[1]["pressure_drop"] == expected, rows
print("installed", where, "version", version)
PYTHON
