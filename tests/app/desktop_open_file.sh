#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `Brevant FILE` on a desktop (openbox under Xvfb), read as a person reads it: the message box
# Open shows (its text selected with a triple click) and the fields (selected with Ctrl+A);
# the X selection then holds what was selected. FILE is a record, a file of the wrong length, one with a bad
# checksum, a missing file and a FIFO, which must not block the editor. Skipped (77) without
# the tools. Usage: desktop_open_file.sh BREVANT BREVANT_CFG
program=$1
cfg=$2
source "$(dirname "$0")/desktop_session.sh"

files=$work/files
mkdir -p "$files"
"$cfg" new --title Lobby --customer-id 4711 "$files/record.cfg" || fail "brevant-cfg new failed"
head -c 51 "$files/record.cfg" >"$files/short.cfg"
{ head -c 48 "$files/record.cfg"; printf '\0\0\0\0'; } >"$files/checksum.cfg"
mkfifo "$files/fifo.cfg"

# Selects the whole text of the field with the focus.
select_field() {
  xdotool key ctrl+a
  sleep 0.2
}

check() {
  local name=$1 message=$2 shown=$3 title=$4 customer=$5
  local file=$files/$name
  "$program" "$file" >"$work/out" 2>&1 &
  app_pid=$!
  session_pids+=("$app_pid")
  local editor
  editor=$(window_named "Orvo Config") || fail "$name: no editor window"
  if [[ -n $message ]]; then
    local box
    box=$(window_named "Brevant") || fail "$name: no message box"
    # xdotool's search ignores case; the caption is exactly the program's name.
    [[ $(xdotool getwindowname "$box") == Brevant ]] || fail "$name: the box is captioned '$(xdotool getwindowname "$box")'"
    box_says "$box" "$message" || fail "$name: the box says '$(selection)', not '$message'"
    screenshot "open-$name"
    xdotool key Return
    poll 5 sh -c '! xdotool search --onlyvisible --name "^Brevant\$" >/dev/null 2>&1' || fail "$name: the box stayed"
  else
    sleep 0.5
    if window_exists "Brevant"; then fail "$name: a message box for a good record"; fi
    screenshot "open-$name"
  fi
  xdotool windowfocus --sync "$editor"
  # Input File has the focus; then Title Name and Customer ID in tab order.
  select_field
  local input
  input=$(selection)
  if [[ $shown == yes ]]; then
    [[ $input == "$file" ]] || fail "$name: Input File shows '$input', not the file"
  else
    [[ $input != "$file" ]] || fail "$name: Input File shows the file"
  fi
  xdotool key Tab Tab Tab Tab Tab
  select_field
  if [[ -n $title ]]; then
    [[ $(selection) == "$title" ]] || fail "$name: Title Name shows '$(selection)', not '$title'"
  fi
  xdotool key Tab
  select_field
  [[ $(selection) == "$customer" ]] || fail "$name: Customer ID shows '$(selection)', not '$customer'"
  xdotool key Escape
  timeout 10 tail --pid="$app_pid" -f /dev/null || fail "$name: still running after Escape"
  wait "$app_pid" || true
}

check record.cfg "" yes Lobby 4711
check short.cfg "Length Error!" yes "" 0
check checksum.cfg "check data error!" yes "" 0
check missing.cfg "abort!" no "" 0
check fifo.cfg "abort!" no "" 0
# Started as `brevant`, the link the package installs: the program is still Brevant (its boxes
# are captioned so) and finds its record.
mkdir "$work/bin"
ln -s "$program" "$work/bin/brevant"
program=$work/bin/brevant
check short.cfg "Length Error!" yes "" 0
echo "FILE opened as Open opens it: a record, wrong length, bad checksum, missing, FIFO; as brevant too"
