#!/usr/bin/env bash
# A desktop program started without a display says so in one line and exits 1, instead of
# running unseen on SDL's offscreen fallback.
#   no-display.sh PROGRAM
set -uo pipefail
program=$1
err=$(mktemp)
trap 'rm -f -- "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" 2>"$err" >/dev/null
code=$?
lines=$(wc -l <"$err")
if [[ $code -ne 1 || $lines -ne 1 ]] || ! grep -q 'Keine Anzeige gefunden' "$err"; then
    echo "no-display: exit code $code (want 1), $lines lines on stderr (want 1):" >&2
    cat "$err" >&2
    exit 1
fi
echo "no-display: $(cat "$err")"
