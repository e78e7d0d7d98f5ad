#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TESTS=ON -DOSTREL_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

# The database tests get a private PostgreSQL server, gone again however the run ends.
pg_script=$(pwd)/scripts/pg_cluster.sh
pg_dir=$(mktemp -d -t ostrel-pg.XXXXXXXX)
stop_pg() {
  local rc=$?
  bash "$pg_script" stop "$pg_dir" || true
  rm -rf -- "$pg_dir"
  exit "$rc"
}
trap stop_pg EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash "$pg_script" start "$pg_dir"
# shellcheck source=/dev/null
source "$pg_dir/env"
# Without the server the database tests fail instead of skipping.
export OSTREL_PG_REQUIRED=1

cd build
set +e
# Under the locale the programs' users have (each test also sets it for itself).
LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" 2>&1 | tee ctest.log
rc=${PIPESTATUS[0]}
set -e
# A test that skipped (a missing tool, server or program) proves nothing: it fails the run.
if grep -q "The following tests did not run" ctest.log; then
  echo "Tests were skipped (listed above as not run); the test command accepts no skips." >&2
  [ "$rc" -ne 0 ] || rc=1
fi
exit "$rc"
