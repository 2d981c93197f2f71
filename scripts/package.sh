#!/usr/bin/env bash
# Builds the Debian package quellora_<version>_amd64.deb into build/:
# both programs, the desktop entry and icon, the manual page of quellora-cli,
# and the Debian packages they need declared as dependencies.
#   sudo apt install ./build/quellora_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/quellora_*_amd64.deb
