#!/usr/bin/env bash
# Installs what is missing, builds the release build and makes the Debian package
# out/vellmar_<version>_amd64.deb. Install it with: sudo apt-get install ./out/vellmar_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
mkdir -p out
cpack -G DEB --config build/CPackConfig.cmake -B out
rm -rf out/_CPack_Packages
ls out/vellmar_*.deb
