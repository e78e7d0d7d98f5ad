#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
set -euo pipefail
pkgs=(cmake g++ qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
      libqt6opengl6-dev libsodium-dev googletest libgtest-dev libbenchmark-dev poppler-utils xvfb xauth dbus dbus-x11
      at-spi2-core python3-pyatspi xdotool fonts-liberation libgl-dev qt6-translations-l10n ccache
      postgresql libpq-dev locales)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq </dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The tests run as users run the programs: under the Russian locale (decimal comma).
if ! locale -a 2>/dev/null | grep -qiE '^ru_RU\.utf-?8$'; then
  if grep -qE '^#? *ru_RU\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E 's/^# *(ru_RU\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen </dev/null >/dev/null
fi
