#!/bin/sh
# Makes the reference pictures of the golden-image test again: builds gdiref (a Win32 program)
# with mingw-w64, runs it under Wine on a virtual X display, and writes one BMP per case of
# tests/golden/gdi/cases.txt and metrics.txt into tests/golden/gdi/.
#
#   tools/gdiref/make-references.sh
#
# Needs Debian's mingw-w64, wine, wine64, xvfb, fonts-wine and fonts-liberation2, installed here
# when missing (only this script needs them, never the build or the tests).
#
# The faces: System, MS Sans Serif and Small Fonts are the .fon files of fonts-wine that the
# canvas reads too, copied into the prefix's font folder. Times New Roman, Arial and Courier New are made to be the
# Liberation 2 faces by font replacements in a private Wine prefix; Wine's fontconfig sees only
# the Liberation 2 folder (through a private fonts.conf), so no other font of the machine can
# stand in for a face.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/tests/golden/gdi"

need=""
for p in mingw-w64 wine wine64 xvfb fonts-wine fonts-liberation2 xauth; do
    dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $need
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-gcc -O2 -std=c11 -Wall -Wextra -Werror -o "$work/gdiref.exe" \
    "$here/gdiref.c" -lgdi32 -luser32

cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <cachedir>$work/fc-cache</cachedir>
</fontconfig>
EOF

cat >"$work/faces.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
EOF

export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export FONTCONFIG_FILE="$work/fonts.conf"

xvfb-run -a sh -c '
    wineboot -i >/dev/null 2>&1
    wine regedit "$1" >/dev/null 2>&1
    for f in vgasys.fon sserife.fon smalle.fon; do
        cp "/usr/share/wine/fonts/$f" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    wineserver -w
    mkdir -p "$2/new"
    wine "$3" "$(winepath -w "$4")" "$(winepath -w "$2/new")"
    wineserver -w
' sh "$work/faces.reg" "$work" "$work/gdiref.exe" "$out/cases.txt"

rm -f "$out"/*.bmp
cp "$work/new"/*.bmp "$out/"
tr -d '\r' <"$work/new/metrics.txt" >"$out/metrics.txt"
echo "$(ls "$out"/*.bmp | wc -l) reference pictures in $out"
