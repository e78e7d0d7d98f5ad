#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
set -euo pipefail
pkgs=(cmake g++ qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
      libqt6opengl6-dev libsodium-dev googletest libgtest-dev libbenchmark-dev poppler-utils xvfb xauth dbus dbus-x11
      at-spi2-core python3-pyatspi xdotool fonts-liberation libgl-dev qt6-translations-l10n ccache
      postgresql libpq-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq </dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
