#!/usr/bin/env bash
# A private PostgreSQL server for one test run, kept entirely inside one folder.
#
#   pg_cluster.sh start <dir>    new cluster in <dir>/data on a free port of 127.0.0.1;
#                                writes <dir>/pgpass and <dir>/env (export lines to source)
#   pg_cluster.sh stop <dir>     fast stop; quiet when it is not running
#   pg_cluster.sh kill <dir>     immediate stop, as a crash would leave it
#   pg_cluster.sh restart <dir>  starts it again on the same port
#
# The server never runs as root: under root it runs as the system user ostrelpg. Clients
# reach it only over TCP with the password of the role ostrel from <dir>/pgpass.
set -euo pipefail

readonly pg_user=ostrelpg
readonly role=ostrel
readonly first_port=55432
readonly port_tries=200
# runuser and useradd live in sbin, which a non-login root shell may lack.
PATH=$PATH:/usr/sbin:/sbin

die() {
  printf 'pg_cluster.sh: %s\n' "$*" >&2
  exit 1
}

usage() {
  echo "usage: pg_cluster.sh start|stop|kill|restart <dir>" >&2
  exit 2
}

if [ $# -ne 2 ] || [ -z "$2" ]; then
  usage
fi
command=$1
dir=$(realpath -m -- "$2")
data=$dir/data
script=$(realpath -- "${BASH_SOURCE[0]}")
is_root=0
[ "$(id -u)" -eq 0 ] && is_root=1
# The user the server runs as; start sets it, the other commands take the data folder's owner.
server_user=

find_bin() {
  local ver
  for ver in $(find /usr/lib/postgresql -mindepth 1 -maxdepth 1 -type d -printf '%f\n' 2>/dev/null | sort -rV); do
    bin=/usr/lib/postgresql/$ver/bin
    [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] && return 0
  done
  die "no PostgreSQL server under /usr/lib/postgresql; install the postgresql package (scripts/deps.sh)"
}

# pg_ctl and initdb refuse to run as root.
as_server() {
  if [ "$is_root" -eq 1 ]; then
    runuser -u "$server_user" -- "$@"
  else
    "$@"
  fi
}

ensure_pg_user() {
  id -u "$pg_user" >/dev/null 2>&1 && return 0
  # Parallel useradd calls can leave the user with another id than the one a folder was
  # just handed to: one start at a time creates it.
  local lock=/run/lock
  [ -d "$lock" ] || lock=/tmp
  (
    flock -w 60 9 || exit 1
    id -u "$pg_user" >/dev/null 2>&1 ||
      useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin --comment "Ostrel test database server" "$pg_user"
  ) 9>"$lock/ostrel-pg-user.lock" || die "cannot create the system user $pg_user"
}

random_secret() {
  # Hex only: safe inside an SQL literal and a pgpass line.
  od -An -N24 -tx1 /dev/urandom | tr -d ' \n'
}

sql_literal() {
  printf "'%s'" "${1//\'/\'\'}"
}

running() {
  as_server "$bin/pg_ctl" status -D "$data" >/dev/null 2>&1
}

wait_ready() {
  local port=$1 _
  for _ in $(seq 1 120); do
    "$bin/pg_isready" -q -h 127.0.0.1 -p "$port" && return 0
    sleep 0.5
  done
  die "the server does not accept connections on 127.0.0.1:$port; see $dir/server.log"
}

log_tail() {
  tail -n 15 "$dir/server.log" 2>/dev/null || true
}

# Something already listening there; a port bound by a starting server is caught by the retry.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_done=0
on_start_exit() {
  rm -f -- "$dir/superuser.pw"
  if [ "$start_done" -ne 1 ] && [ -f "$data/PG_VERSION" ] && running; then
    as_server "$bin/pg_ctl" stop -D "$data" -m immediate -s >/dev/null 2>&1 || true
  fi
}

cmd_start() {
  find_bin
  [ ! -e "$data" ] || die "$data already exists; use restart, or stop it and remove $dir"
  if [ ! -d "$dir" ]; then
    { mkdir -p -- "$(dirname -- "$dir")" && mkdir -m 0700 -- "$dir"; } || die "cannot create $dir"
  fi
  if [ "$is_root" -eq 1 ]; then
    ensure_pg_user
    server_user=$pg_user
    chown "$pg_user:" "$dir" || die "cannot hand $dir over to $pg_user"
    as_server test -w "$dir" -a -x "$dir" ||
      die "$pg_user cannot write $dir: a folder above it is closed to other users"
  else
    server_user=$(id -un)
  fi
  # initdb wants a current folder it can read, which /root is not for the server user.
  cd "$dir"
  trap on_start_exit EXIT

  local locale=C
  locale -a 2>/dev/null | grep -qiE '^c\.utf-?8$' && locale=C.UTF-8

  local superpw out
  superpw=$(random_secret)
  (umask 077 && printf '%s\n' "$superpw" >"$dir/superuser.pw")
  [ "$is_root" -eq 1 ] && chown "$pg_user:" "$dir/superuser.pw"
  out=$(as_server "$bin/initdb" -D "$data" --encoding=UTF8 --locale="$locale" \
    --auth=scram-sha-256 --username=postgres --pwfile="$dir/superuser.pw" 2>&1) ||
    die "initdb failed:"$'\n'"$out"
  rm -f -- "$dir/superuser.pw"

  mkdir -p -- "$dir/socket"
  [ "$is_root" -eq 1 ] && chown "$pg_user:" "$dir/socket"
  chmod 0700 "$dir/socket"
  {
    echo
    echo "# Private to one test run: loopback only, the socket inside the cluster folder."
    echo "listen_addresses = '127.0.0.1'"
    echo "unix_socket_directories = $(sql_literal "$dir/socket")"
  } >>"$data/postgresql.conf"

  # Another run may take the same free-looking port at the same moment: on a failed bind
  # move on to the next one.
  local port=$first_port tries mark started=0
  for ((tries = 0; tries < port_tries; tries++, port++)); do
    port_taken "$port" && continue
    mark=$(stat -c %s "$dir/server.log" 2>/dev/null || echo 0)
    if as_server "$bin/pg_ctl" start -w -t 60 -s -D "$data" -l "$dir/server.log" \
      -o "-p $port" >/dev/null 2>&1; then
      started=1
      break
    fi
    tail -c +"$((mark + 1))" "$dir/server.log" 2>/dev/null | grep -q 'Address already in use' && continue
    die "the server did not start; the end of $dir/server.log:"$'\n'"$(log_tail)"
  done
  [ "$started" -eq 1 ] || die "no free port on 127.0.0.1 from $first_port to $((port - 1))"
  echo "port = $port" >>"$data/postgresql.conf"
  wait_ready "$port"

  local password
  password=$(random_secret)
  # pg_signal_backend lets the tests drop a database of theirs that an autovacuum worker is
  # still visiting (DROP DATABASE ... WITH (FORCE) ends that worker).
  out=$(printf 'CREATE ROLE %s LOGIN CREATEDB PASSWORD %s;\nGRANT pg_signal_backend TO %s;\nCREATE DATABASE %s OWNER %s;\n' \
    "$role" "$(sql_literal "$password")" "$role" "$role" "$role" |
    PGPASSWORD=$superpw PGCONNECT_TIMEOUT=10 "$bin/psql" -X -q -v ON_ERROR_STOP=1 \
      -d "host=127.0.0.1 port=$port user=postgres dbname=postgres" 2>&1) ||
    die "cannot create the role and database $role:"$'\n'"$out"

  rm -f -- "$dir/pgpass" "$dir/env"
  (
    umask 077
    printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$role" "$password" >"$dir/pgpass"
    {
      printf 'export OSTREL_PG_HOST=127.0.0.1\n'
      printf 'export OSTREL_PG_PORT=%s\n' "$port"
      printf 'export OSTREL_PG_USER=%s\n' "$role"
      printf 'export OSTREL_PG_DATABASE=%s\n' "$role"
      printf 'export PGPASSFILE=%q\n' "$dir/pgpass"
      printf 'export OSTREL_PG_CLUSTER=%q\n' "$dir"
      printf 'export OSTREL_PG_SCRIPT=%q\n' "$script"
    } >"$dir/env"
  )
  start_done=1
  echo "PostgreSQL on 127.0.0.1:$port, its settings in $dir/env"
}

# Stop, kill and restart act on a cluster made by start, as the user it runs as.
existing_cluster() {
  [ -f "$data/PG_VERSION" ] || return 1
  find_bin
  server_user=$(stat -c %U "$data")
  cd "$dir"
}

cmd_stop() {
  local mode=$1
  existing_cluster || return 0
  running || return 0
  as_server "$bin/pg_ctl" stop -D "$data" -m "$mode" -s -w -t 60 ||
    die "the server in $dir did not stop ($mode)"
}

cmd_restart() {
  existing_cluster || die "no cluster in $dir"
  local port
  port=$(sed -n 's/^port = \([0-9][0-9]*\)$/\1/p' "$data/postgresql.conf" | tail -n 1)
  [ -n "$port" ] || die "no port in $data/postgresql.conf"
  cmd_stop fast
  as_server "$bin/pg_ctl" start -w -t 120 -s -D "$data" -l "$dir/server.log" >/dev/null 2>&1 ||
    die "the server did not start again; the end of $dir/server.log:"$'\n'"$(log_tail)"
  wait_ready "$port"
}

case $command in
  start) cmd_start ;;
  stop) cmd_stop fast ;;
  kill) cmd_stop immediate ;;
  restart) cmd_restart ;;
  *) usage ;;
esac
