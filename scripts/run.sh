#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Vellmar window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [ -x build/src/gui/vellmar ]; then
    exec build/src/gui/vellmar
fi
echo "The window is not built yet; the command-line runner is build/src/cli/vellmar-run."
