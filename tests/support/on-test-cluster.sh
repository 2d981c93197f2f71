#!/bin/sh
# Runs a test program with its main store on the throw-away PostgreSQL cluster
# that scripts/pg-cluster.sh starts; without one the test is skipped (77).
if [ -z "${QUELLORA_PG_HOST:-}" ] || [ -z "${QUELLORA_PG_PORT:-}" ] || [ -z "${QUELLORA_PG_USER:-}" ] \
   || [ ! -f "${QUELLORA_PG_SOCKET:-/nonexistent}/settings" ]; then
  echo "Skipped: no PostgreSQL test cluster; start one with eval \"\$(bash scripts/pg-cluster.sh start DIR)\""
  exit 77
fi
QUELLORA_TEST_ENGINE=postgresql exec "$@"
