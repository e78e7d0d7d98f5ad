#!/usr/bin/env bash
# Runs a command inside its own X server and D-Bus session with the accessibility bus, the way
# a user's desktop would run the programs.
set -euo pipefail
xvfb_display() {
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { echo $n; return; }
  done
  echo 99
}
if [ -z "${OSTREL_IN_SESSION:-}" ]; then
  n=$(xvfb_display)
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  trap 'kill $xpid 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  export DISPLAY=:$n OSTREL_IN_SESSION=1
  dbus-run-session -- "$0" "$@"
  exit $?
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
apid=$!
trap 'kill $apid 2>/dev/null || true' EXIT
sleep 0.5
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORM_PLUGIN_PATH
"$@"
