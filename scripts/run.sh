#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Vellmar window; `run.sh studio [CASE]`
# starts Vellmar Studio instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [ "${1:-}" = studio ]; then
    shift
    if [ -x build/src/studio/vellmar-studio ]; then
        exec build/src/studio/vellmar-studio "$@"
    fi
    echo "The studio is not built (it needs Qt 6 Widgets, as the window does)." >&2
    exit 1
fi
if [ -x build/src/gui/vellmar ]; then
    exec build/src/gui/vellmar
fi
echo "The window is not built yet; the command-line runner is build/src/cli/vellmar-run."
