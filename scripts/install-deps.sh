#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vellmar need, and
# only those that are missing. Runs as root or through sudo.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    qt6-base-dev libgl-dev libqcustomplot-dev
    libtomlplusplus-dev libgsl-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsundials-dev
    clang libclang-rt-14-dev
    fonts-ipafont-gothic locales
    dpkg-dev desktop-file-utils file man-db
    python3
    pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
    python3-dask python3-distributed python3-pandas
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
