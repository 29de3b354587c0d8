#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# brevant-cfg where records are really kept: a USB stick's FAT and exFAT through FUSE
# (fusefat; exfat-fuse over a loop device) and, where the kernel has them, through its own
# drivers, ext4 with small inodes (attributes that only just fit, a full disk), and one file
# bind-mounted over another, as containers mount a configuration file. Each save works there or fails leaving the old record and its
# metadata, and no temporary file stays, also after a storm of kill -9.
# Needs root, /dev/fuse and loop devices: elsewhere skipped (77), saying why. Every mount
# and loop device it makes is undone on the way out, also when a check fails.
# Usage: cfg_on_mounts.sh BREVANT_CFG
set -euo pipefail
cfg=$1

skip() {
  echo "skipped: $*"
  exit 77
}
((EUID == 0)) || skip "mounting needs root"
[[ -c /dev/fuse ]] || skip "no /dev/fuse"
for tool in mkfs.vfat fusefat mkfs.exfat mount.exfat-fuse mkfs.ext4 losetup fusermount mountpoint setfacl \
  setfattr getfattr; do
  command -v "$tool" >/dev/null || skip "$tool missing"
done
losetup -f >/dev/null 2>&1 || skip "no free loop device"

work=$(mktemp -d)
mounts=()
loops=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    fusermount -u "${mounts[i]}" 2>/dev/null || umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
      echo "could not unmount ${mounts[i]}"
  done
  for i in "${loops[@]}"; do losetup -d "$i" || echo "could not free $i"; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
# Runs brevant-cfg; its status and standard error are kept in $status and $err.
run() {
  status=0
  "$cfg" "$@" >"$work/out" 2>"$work/err" || status=$?
  err=$(cat "$work/err")
}
expect() { # status, then the command
  local want=$1
  shift
  run "$@"
  [[ $status == "$want" ]] || fail "$*: status $status, not $want: $err"
}
# The names in a folder other than the given ones.
leftovers() {
  local folder=$1
  shift
  local name keep
  for name in $(ls -A "$folder"); do
    keep=0
    for k in "$@"; do [[ $name == "$k" ]] && keep=1; done
    ((keep)) || echo "$name"
  done
}
field() { "$cfg" show "$1" | sed -n "s/^$2: //p"; }
mounted() { # folder
  mounts+=("$1")
  for _ in $(seq 100); do mountpoint -q "$1" && return 0; sleep 0.05; done
  fail "$1 was not mounted"
}

# The saves of a record on a file system: create, replace, refuse to create again, apply's
# creating and updating lines, and records of the long names given (one that its temporary
# name holds whole, one it must cut).
saves_on() { # name folder long-names...
  local fs=$1 d=$2
  shift 2
  expect 0 new "$d/a.cfg" --title "$fs" --customer-id 1
  expect 0 set "$d/a.cfg" --style 3
  [[ $(field "$d/a.cfg" Style) == 3 ]] || fail "$fs: set did not change the record"
  expect 73 new "$d/a.cfg"
  [[ $err == *"already exists"* ]] || fail "$fs: new onto a record: $err"
  printf '{"file":"%s","style":4}\n{"file":"%s","hwType":7}\n' "$d/a.cfg" "$d/b.cfg" >"$work/lines.jsonl"
  expect 0 apply "$work/lines.jsonl"
  [[ $(cat "$work/out") == "$d/a.cfg: updated"$'\n'"$d/b.cfg: created" ]] || fail "$fs: apply said $(cat "$work/out")"
  [[ $(field "$d/b.cfg" "HW Type") == 7 ]] || fail "$fs: apply did not create the record"
  local long
  for long in "$@"; do
    expect 0 new "$d/$long"
    expect 0 set "$d/$long" --style 6
    [[ $(field "$d/$long" Style) == 6 ]] || fail "$fs: the record of a ${#long}-character name was not changed"
  done
  local left
  left=$(leftovers "$d" a.cfg b.cfg "$@")
  [[ -z $left ]] || fail "$fs: left behind: $left"
  echo "$fs: new, set, apply and records of long names save"
}
euro80=$(printf '\xe2\x82\xac%.0s' $(seq 80)) # 240 bytes: its temporary name holds it whole
euro84=$(printf '\xe2\x82\xac%.0s' $(seq 84)) # 252 bytes: cut, never inside a character
letters=$(printf 'a%.0s' $(seq 250))

# kill -9 at random moments of set, nothing cleared between; then one more save.
kill_storm_on() { # name folder
  local fs=$1 d=$2/storm pid most=0 n
  mkdir "$d"
  expect 0 new "$d/a.cfg"
  for round in $(seq 60); do
    "$cfg" set "$d/a.cfg" --style "$round" 2>/dev/null &
    pid=$!
    sleep "0.00$((RANDOM % 10))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    n=$(leftovers "$d" a.cfg | wc -l)
    ((n > most)) && most=$n
  done
  expect 0 set "$d/a.cfg" --style 99
  expect 0 verify "$d/a.cfg"
  local left
  left=$(leftovers "$d" a.cfg)
  [[ -z $left ]] || fail "$fs: after the storm and one more save, left behind: $left"
  echo "$fs: 60 kill -9 (at most $most temporary files at once), then one save: nothing left"
}

# FAT through FUSE: no modes (fchmod answers ENOSYS), no hard links, no rename flags.
truncate -s 16M "$work/fat.img"
mkfs.vfat "$work/fat.img" >/dev/null
mkdir "$work/fat"
fusefat -o rw+ "$work/fat.img" "$work/fat" >/dev/null 2>&1
mounted "$work/fat"
saves_on "FAT through FUSE" "$work/fat" "$letters" # fusefat takes ASCII names only
kill_storm_on "FAT through FUSE" "$work/fat"

# exFAT through FUSE over a loop device: no hard links, no rename flags.
truncate -s 32M "$work/exfat.img"
mkfs.exfat "$work/exfat.img" >/dev/null
loops+=("$(losetup -f --show "$work/exfat.img")")
mkdir "$work/exfat"
mount.exfat-fuse "${loops[-1]}" "$work/exfat" >/dev/null 2>&1
mounted "$work/exfat"
saves_on "exFAT through FUSE" "$work/exfat" "$euro80" "$euro84" "$letters"
kill_storm_on "exFAT through FUSE" "$work/exfat"

# The kernel's own FAT and exFAT drivers, where this kernel has them (EPERM for modes, owners
# and links, EOPNOTSUPP for unnamed files and attributes; their answers are also met through
# the system-call seam, tests/framework/core/FileSystemsTest.cpp).
for driver in vfat exfat; do
  if ! grep -qw "$driver" /proc/filesystems && ! modprobe "$driver" 2>/dev/null; then
    echo "kernel $driver: no driver in this kernel; its answers are tested through the seam only"
    continue
  fi
  truncate -s 32M "$work/k$driver.img"
  if [[ $driver == vfat ]]; then mkfs.vfat "$work/k$driver.img" >/dev/null; else mkfs.exfat "$work/k$driver.img" >/dev/null; fi
  loops+=("$(losetup -f --show "$work/k$driver.img")")
  mkdir "$work/k$driver"
  mount -t "$driver" "${loops[-1]}" "$work/k$driver"
  mounted "$work/k$driver"
  saves_on "kernel $driver" "$work/k$driver" "$euro80" "$euro84" "$letters"
  kill_storm_on "kernel $driver" "$work/k$driver"
done

# ext4 with 128-byte inodes and 1 KiB blocks: a file's attributes share one block. A
# folder's default ACL must not push the record's own attributes out of it.
truncate -s 8M "$work/ext4.img"
mkfs.ext4 -q -I 128 -b 1024 -m 0 -O ^inline_data "$work/ext4.img" >/dev/null 2>&1
loops+=("$(losetup -f --show "$work/ext4.img")")
mkdir "$work/ext4"
mount "${loops[-1]}" "$work/ext4"
mounted "$work/ext4"
d=$work/ext4/records
mkdir "$d"
expect 0 new "$d/a.cfg" --title attributes
value=$(printf 'v%.0s' $(seq 76))
for i in $(seq 10); do setfattr -n "user.a$i" -v "$value" "$d/a.cfg" || fail "attribute $i did not fit"; done
setfacl -d -m u:nobody:rw "$d"
expect 0 set "$d/a.cfg" --style 9
attributes=$(getfattr -d "$d/a.cfg" 2>/dev/null | grep -c '^user\.' || true)
[[ $attributes == 10 ]] || fail "ext4: 10 user attributes before the save, $attributes after"
getfacl -c "$d/a.cfg" 2>/dev/null | grep -q nobody && fail "ext4: the folder's default ACL reached the record"
echo "ext4: 10 attributes in a full block and a folder's default ACL: all 10 kept, no ACL added"

# The same disk full: the save fails, and the record, its attributes and the folder stay.
before=$(md5sum <"$d/a.cfg")
dd if=/dev/zero of="$work/ext4/fill" bs=1k 2>/dev/null || true
run set "$d/a.cfg" --style 10
((status != 0)) || fail "ext4: a save onto a full disk succeeded"
[[ $err == *"No space left on device"* ]] || fail "ext4 full: $err"
[[ $(md5sum <"$d/a.cfg") == "$before" ]] || fail "ext4 full: the record changed"
attributes=$(getfattr -d "$d/a.cfg" 2>/dev/null | grep -c '^user\.' || true)
[[ $attributes == 10 ]] || fail "ext4 full: $attributes attributes left of 10"
left=$(leftovers "$d" a.cfg)
[[ -z $left ]] || fail "ext4 full: left behind: $left"
echo "ext4 full: the save fails with status $status; record and attributes as they were"

# One file bind-mounted over another: the rename is refused (EBUSY), the record written in place.
b=$work/bind
mkdir "$b"
expect 0 new "$b/src.cfg" --title source
expect 0 new "$b/dst.cfg" --title mounted-over
mount --bind "$b/src.cfg" "$b/dst.cfg"
mounts+=("$b/dst.cfg")
expect 0 set "$b/dst.cfg" --style 9
[[ $(field "$b/src.cfg" Style) == 9 ]] || fail "bind mount: the mounted file did not change"
printf '{"file":"%s","hwType":8}\n' "$b/dst.cfg" >"$work/lines.jsonl"
expect 0 apply "$work/lines.jsonl"
expect 0 new --force "$b/dst.cfg" --title forced
[[ $(field "$b/src.cfg" "Title Name") == forced ]] || fail "bind mount: new --force did not reach the file"
mountpoint -q "$b/dst.cfg" || fail "bind mount: the mount is gone"
left=$(leftovers "$b" src.cfg dst.cfg)
[[ -z $left ]] || fail "bind mount: left behind: $left"
echo "bind mount: set, apply and new --force write the mounted file in place"
echo "all mounts: saves hold"
