#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# F1 on a desktop (openbox under Xvfb) through the real xdg-open, with a fake web browser as
# the only program for text/html in a private XDG tree. In xdg-open's generic mode (no GNOME,
# KDE or Xfce session), which hands a browser a file's path without its "#section", and under
# GNOME, where it runs `gio open`: F1 in the editor, the About box, a message box and the file
# dialog shows the browser the section of what is in front. With no program for HTML, and with no xdg-open at
# all, F1 shows "Failed to launch help.". The opener is reaped each time. Skipped (77) without
# the desktop tools. Usage: desktop_help.sh BREVANT
program=$1
source "$(dirname "$0")/desktop_session.sh"
for tool in xdg-open gio; do
  command -v "$tool" >/dev/null || fail "$tool missing (xdg-utils, libglib2.0-bin)"
done

# The private XDG tree: the fake browser is the one program that opens HTML; the system's MIME
# database (where a file's type is read) is the only system part in it.
browser_log=$work/browser.log
mkdir -p "$work/bin" "$work/data" "$work/etc-xdg" "$XDG_DATA_HOME/applications"
ln -s /usr/share/mime "$work/data/mime"
cat >"$work/bin/fake-browser" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$browser_log"
EOF
chmod +x "$work/bin/fake-browser"
cat >"$XDG_DATA_HOME/applications/fake-browser.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Fake browser
Exec=$work/bin/fake-browser %u
MimeType=text/html;
EOF
printf '[Default Applications]\ntext/html=fake-browser.desktop\n' >"$work/mimeapps.list"
export XDG_DATA_DIRS=$work/data XDG_CONFIG_DIRS=$work/etc-xdg BROWSER=$work/no-browser
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
unset DBUS_SESSION_BUS_ADDRESS

# Where a browser lands for an address (a path or a file: URL, perhaps with "#id") as
# "FILE#ID": a page that forwards at once (a refresh of no delay) is followed.
landing() {
  local address=$1 file id=
  address=${address#file://}
  if [[ $address == *'#'* ]]; then
    id=${address#*#}
    address=${address%%#*}
  fi
  file=$(printf '%b' "${address//%/\\x}")
  if [[ -z $id && -f $file ]]; then
    local forward
    forward=$(sed -n 's/.*<meta http-equiv="refresh" content="0; url=\([^"]*\)">.*/\1/p' "$file")
    if [[ -n $forward ]]; then
      [[ $forward == *'#'* ]] && id=${forward#*#}
      file=$(dirname "$file")/${forward%%#*}
    fi
  fi
  echo "$file#$id"
}
browser_calls() { [[ -f $browser_log ]] && wc -l <"$browser_log" || echo 0; }
# Waits for browser call number $1 and checks that it lands on section $2 of the manual.
browser_shows() {
  local n=$1 id=$2
  poll 30 eval "(( \$(browser_calls) >= $n ))" || fail "F1 for $id: the browser was not started"
  local address at
  address=$(sed -n "${n}p" "$browser_log")
  at=$(landing "$address")
  [[ ${at#*#} == "$id" && -f ${at%%#*} ]] ||
    fail "F1 for $id: the browser, given '$address', lands on '$at'"
  grep -q "<h[1-6] id=\"$id\"" "${at%%#*}" || fail "F1 for $id: ${at%%#*} has no section $id"
}
# Whether the editor's process has no child: the opener has ended and been reaped.
no_children() { [[ -z $(ps --ppid "$app_pid" -o pid=) ]]; }

start_editor() {
  env "$@" "$program" >"$work/out" 2>&1 &
  app_pid=$!
  session_pids+=("$app_pid")
  editor=$(window_named "Orvo Config") || fail "no editor window"
  poll 30 is_active "$editor" || xdotool windowfocus --sync "$editor"
  poll 30 is_active "$editor" || fail "the editor did not take the keyboard"
}
end_editor() {
  poll 30 is_active "$editor" || fail "the editor did not take the keyboard back"
  xdotool key Escape
  process_gone "$app_pid" || fail "the editor did not end on Escape"
  wait "$app_pid" || true
}

# 1. Generic mode: the editor, the About box and a refused field's message.
cp "$work/mimeapps.list" "$XDG_CONFIG_HOME/mimeapps.list"
start_editor
xdotool key F1
browser_shows 1 topic-20066
poll 30 no_children || fail "the opener was not reaped: $(ps --ppid "$app_pid" -o pid=,stat=,args=)"
# The About box from the program menu (Shift+F10 on the Open button).
xdotool key Tab Tab shift+F10
poll 30 menu_open || fail "no program menu"
xdotool key a
about=$(window_named "About Brevant") || fail "no About box"
poll 30 is_active "$about" || fail "the About box did not take the keyboard"
xdotool key F1
browser_shows 2 topic-20064
xdotool key Escape
poll 30 gone "About Brevant" || fail "the About box stayed"
# HW Type (six Tabs on from the Open button) refuses 300.
poll 30 is_active "$editor" || fail "the editor did not take the keyboard back"
xdotool key Tab Tab Tab Tab Tab Tab
xdotool type 300
xdotool key Return
box=$(window_named "Brevant") || fail "no message for HW Type 300"
poll 30 is_active "$box" || fail "the message did not take the keyboard"
xdotool key F1
browser_shows 3 topic-3f116
xdotool key Return
poll 30 gone Brevant || fail "the message stayed"
# The Open file dialog (Alt+O).
poll 30 is_active "$editor" || fail "the editor did not take the keyboard back"
xdotool key alt+o
chooser=$(window_named Open) || fail "no file dialog on Alt+O"
poll 30 is_active "$chooser" || fail "the file dialog did not take the keyboard"
xdotool key F1
browser_shows 4 topic-27000
xdotool key Escape
poll 30 is_active "$editor" || fail "Escape left the file dialog open"
end_editor
no_children || fail "children left behind"

# 2. A GNOME session: xdg-open runs gio open, which hands the browser the address as it is.
start_editor XDG_CURRENT_DESKTOP=GNOME
xdotool key F1
browser_shows 5 topic-20066
poll 30 no_children || fail "gio's opener was not reaped"
end_editor

# 3. Nothing to open HTML with: xdg-open ends with 3 (generic) or 4 (gio), F1 says so.
rm "$XDG_CONFIG_HOME/mimeapps.list" "$XDG_DATA_HOME/applications/fake-browser.desktop"
failed_to_launch() {
  local box
  box=$(window_named "Brevant") || fail "$1: no message after F1"
  box_says "$box" "Failed to launch help." || fail "$1: the message says '$(selection)'"
  [[ $(xdotool getwindowname "$box") == Brevant ]] || fail "$1: the message is captioned '$(xdotool getwindowname "$box")'"
  screenshot "help-failed-$1"
  xdotool key Return
  poll 30 gone Brevant || fail "$1: the message stayed"
  poll 30 no_children || fail "$1: the opener was not reaped"
}
for desktop in generic GNOME; do
  if [[ $desktop == generic ]]; then start_editor; else start_editor XDG_CURRENT_DESKTOP=GNOME; fi
  xdotool key F1
  failed_to_launch "no program for HTML, $desktop"
  end_editor
done

# 4. No xdg-open at all.
mkdir "$work/empty-bin"
start_editor PATH="$work/empty-bin"
xdotool key F1
failed_to_launch "no xdg-open"
end_editor
(($(browser_calls) == 5)) || fail "the browser was started $(browser_calls) times, not 5"
echo "F1 reaches the section in front through xdg-open (generic and gio); a failing opener says so"
