#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The server-store tests (label pg) run against a throw-away PostgreSQL cluster,
# started here and removed again however the run ends.
pgdir=$(mktemp -d "${TMPDIR:-/tmp}/quellora-pg.XXXXXX")
trap 'bash scripts/pg-cluster.sh stop "$pgdir"' EXIT
pg_settings=$(bash scripts/pg-cluster.sh start "$pgdir")
eval "$pg_settings"
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
# The whole suite once more as on a decimal-comma (German) desktop: what the
# program writes into a box, a store or a file must not change with it.
LC_ALL=de_DE.UTF-8 ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" -LE 'pg|package'
# Once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/test-sanitizers.sh
# The readers of strangers' files (CSV, workbooks, report layouts), fed
# mutated inputs for a few seconds each.
bash scripts/fuzz.sh 10 1
