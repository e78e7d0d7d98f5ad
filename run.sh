#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo installation in ./demo and starts the shell.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TESTS=ON >/dev/null
cmake --build build -j "$(nproc)"
demo="$PWD/demo"
if [ ! -e "$demo/DBNetKvari0/tables.sqlite" ]; then
  ./build/setup/OstrelSetup "$demo" --demo
fi
cmake --install build --prefix "$demo" >/dev/null
cd "$demo"
exec ./Ostrel
