#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server-store tests.
#
#   eval "$(bash scripts/pg-cluster.sh start DIR)"   starts one, prints the settings
#   bash scripts/pg-cluster.sh stop DIR              stops it and removes DIR
#
# `stop` removes DIR only when it holds the marker file that `start` writes
# there first (.quellora-test-cluster): a mistyped DIR never loses a file.
#
# The cluster keeps its data, log and Unix socket in DIR and listens on a free
# port of 127.0.0.1. It runs as an unprivileged user: the calling user, or the
# `postgres` system user of Debian's package when called as root (DIR must then
# be reachable by that user, as anything under /tmp is). Connections through the
# socket are trusted; connections over TCP need the generated password, so the
# tests can also try a wrong one. Its databases have the C character type and
# collation, as the README asks of a server store: citext then folds A to Z
# only, as the program does, and text sorts by code point, as in a folder's
# store. The settings printed on standard output:
#   QUELLORA_PG_HOST, QUELLORA_PG_PORT, QUELLORA_PG_USER (a superuser),
#   QUELLORA_PG_PASSWORD, QUELLORA_PG_SOCKET (the socket folder)
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2
marker=.quellora-test-cluster

bindir=""
for v in $(ls /usr/lib/postgresql 2>/dev/null | sort -rV); do
  if [ -x "/usr/lib/postgresql/$v/bin/pg_ctl" ]; then bindir=/usr/lib/postgresql/$v/bin; break; fi
done
if [ -z "$bindir" ]; then
  echo "No PostgreSQL server found under /usr/lib/postgresql (install the postgresql package)." >&2
  exit 1
fi

# Runs a server program as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  if [ -e "$dir/data" ]; then
    echo "$dir already holds a cluster; stop it first." >&2
    exit 1
  fi
  if [ -e "$dir" ] && [ ! -e "$dir/$marker" ] && [ -n "$(ls -A "$dir")" ]; then
    echo "$dir holds files of its own; give start an empty or new folder." >&2
    exit 1
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  echo "A throw-away PostgreSQL cluster of scripts/pg-cluster.sh; stop removes this folder." > "$dir/$marker"
  if [ "$(id -u)" -eq 0 ]; then
    getent passwd postgres >/dev/null || { echo "There is no postgres system user to run the cluster as." >&2; exit 1; }
    chown postgres: "$dir"
  fi
  chmod 700 "$dir"
  user=quellora
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  printf '%s\n' "$password" > "$dir/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/pwfile"
  chmod 600 "$dir/pwfile"
  as_owner "$bindir/initdb" -D "$dir/data" -U "$user" --pwfile="$dir/pwfile" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/pwfile"
  # A port nobody listens on; should another program take it first, the next.
  started=""
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then continue; fi
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
         -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
         start >/dev/null 2>&1; then
      started=yes
      break
    fi
  done
  if [ -z "$started" ]; then
    echo "The test cluster did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
  {
    echo "export QUELLORA_PG_HOST=127.0.0.1"
    echo "export QUELLORA_PG_PORT=$port"
    echo "export QUELLORA_PG_USER=$user"
    echo "export QUELLORA_PG_PASSWORD=$password"
    echo "export QUELLORA_PG_SOCKET=$dir"
  } | tee "$dir/settings"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  if [ ! -f "$dir/$marker" ]; then
    echo "$dir was not made by $0 start (it holds no $marker); nothing was stopped or removed." >&2
    exit 1
  fi
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  usage
  ;;
esac
