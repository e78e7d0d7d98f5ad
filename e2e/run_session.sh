#!/usr/bin/env bash
# Runs a command inside its own X server and D-Bus session with the accessibility bus, the way
# a user's desktop would run the programs.
set -euo pipefail
if [ -z "${OSTREL_IN_SESSION:-}" ]; then
  # A display number far from the ones desktops and other tools take, held with a lock of our
  # own for the session's life: a second server started on a taken number fails, and on its way
  # out it can remove the socket of the one that runs there.
  dfile=$(mktemp)
  xpid=""
  trap 'kill $xpid 2>/dev/null || true; rm -f "$dfile" "$dfile.log"' EXIT
  for _ in $(seq 1 100); do
    n=$((200 + RANDOM % 800))
    exec 9>"/tmp/.ostrel-display-$n.lock"
    if ! flock -n 9 || [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
      exec 9>&-
      continue
    fi
    : >"$dfile"
    Xvfb :$n -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dfile" >"$dfile.log" 2>&1 &
    xpid=$!
    for _ in $(seq 1 300); do
      [ -s "$dfile" ] && break
      kill -0 $xpid 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$dfile" ] && break
    kill $xpid 2>/dev/null || true
    exec 9>&-
  done
  [ -s "$dfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$n OSTREL_IN_SESSION=1
  rc=0
  dbus-run-session -- "$0" "$@" || rc=$?
  if [ $rc -ne 0 ]; then
    echo "--- X server :$n (pid $xpid, $(kill -0 $xpid 2>/dev/null && echo running || echo gone)," \
         "reached now: $(xdotool getdisplaygeometry 2>&1 | head -n 1)):" >&2
    ls -la "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock" >&2 2>&1 || true
    cat "$dfile.log" >&2
  fi
  exit $rc
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
apid=$!
trap 'kill $apid 2>/dev/null || true' EXIT
# The programs find the accessibility bus through the session bus: the launcher must own its
# name there first (asked without starting it a second time).
a11y_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
for _ in $(seq 1 300); do
  a11y_up && break
  kill -0 $apid 2>/dev/null || break
  sleep 0.1
done
a11y_up || { echo "the accessibility bus did not start" >&2; exit 1; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORM_PLUGIN_PATH
"$@"
