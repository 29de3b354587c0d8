#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor's Save as ended by a signal (SIGTERM, SIGINT, SIGHUP) while its temporary file
# has a name, as a desktop's logout or a `kill` would end it: the process ends by that
# signal, and neither the temporary file nor a half-made record stays. strace holds the save
# for some seconds just after the temporary file got its name (the link that names it), so
# that the signal arrives there. Skipped (77) without the desktop tools or strace.
# Usage: desktop_save_as_signal.sh BREVANT BREVANT_CFG
program=$1
cfg=$2
command -v strace >/dev/null || { echo "strace missing: skipped"; exit 77; }
source "$(dirname "$0")/desktop_session.sh"

files=$work/files
mkdir -p "$files"
"$cfg" new --title Lobby --customer-id 4711 "$files/record.cfg" || fail "brevant-cfg new failed"

for signal in TERM INT HUP; do
  out=$files/saved-$signal.cfg
  # A script's background job starts with SIGINT ignored, which the editor rightly keeps.
  env --default-signal=INT strace -f -qq -o /dev/null -e trace=linkat -e inject=linkat:delay_exit=2000000 \
    "$program" "$files/record.cfg" >"$work/out" 2>&1 &
  tracer=$!
  session_pids+=("$tracer")
  editor=$(window_named "Orvo Config") || fail "$signal: no editor window"
  app=$(pgrep -P "$tracer" -x Brevant) || fail "$signal: no Brevant process under strace"
  xdotool windowfocus --sync "$editor"
  # Input File has the focus; Output File, Open, then Save as in tab order.
  xdotool key Tab Tab Tab space
  window_named "Save As" >/dev/null || fail "$signal: no file dialog"
  sleep 0.3
  xdotool type --delay 20 "$out"
  xdotool key Return
  poll 10 sh -c "ls -A '$files' | grep -q '\.tmp\$'" || fail "$signal: the save never named its temporary file"
  kill -s "$signal" "$app"
  timeout 20 tail --pid="$tracer" -f /dev/null || fail "$signal: still running after SIG$signal"
  status=0
  wait "$tracer" || status=$?
  # strace ends as its program did: by the same signal (128 + its number).
  [[ $status == $((128 + $(kill -l "$signal"))) ]] || fail "$signal: ended with status $status"
  leftovers=$(ls -A "$files" | grep -v '^record\.cfg$' || true)
  [[ -z $leftovers ]] || fail "$signal: left behind: $leftovers"
done
echo "Save as ended by SIGTERM, SIGINT and SIGHUP left no temporary file"
