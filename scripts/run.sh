#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quellora on a demonstration data
# folder (data/demo, created with a demonstration firm on first use).
# Extra arguments go to the program, e.g. --data-dir DIR for another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ "$#" -eq 0 ]; then
  if [ ! -f data/demo/tarv.mdb ]; then
    ./build/quellora-cli init data/demo --demo
  fi
  set -- --data-dir data/demo
fi
exec ./build/quellora "$@"
