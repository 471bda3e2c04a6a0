#!/bin/bash
# qx-designer's command line: help, a refused argument, a form file opened under the driver.
# usage: command-line.sh QX_DESIGNER SOURCE_DIR
set -u
exe=$1
src=$2
fail() { echo "FAIL: $*"; exit 1; }
"$exe" --help > /dev/null 2>&1 || fail "--help exits 0"
"$exe" --bogus > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option exits 2"
"$exe" a.dfm b.dfm > /dev/null 2>&1
[ $? -eq 2 ] || fail "two files exit 2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'start\nwait 100\ndump\n' > "$tmp/dump.txt"
out=$("$exe" --script "$tmp/dump.txt" "$src/demo/Extra.dfm.in") || fail "a form file under the driver: $out"
grep -q '^frmSonstiges: TForm 230,110 472x300 "frmSonstiges"' <<< "$out" || fail "the form opened: $out"
grep -q '^  Qx3dLabel1: TQx3dLabel' <<< "$out" || fail "its controls: $out"
grep -q ' exit 0$' <<< "$out" || fail "ends with exit 0: $out"
echo ok
