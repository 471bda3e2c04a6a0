#!/bin/sh
# Runs the documentation's tour in a scratch folder: the driver ends with 0, reports no failed
# command and no error box, and writes every screenshot the tour names as a full-screen PNG.
set -eu
driver=$1
tour=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/docs"
cd "$work"

fail() {
    echo "tour: $*"
    echo "--- log"; cat log.txt
    echo "--- errors"; cat err.txt
    exit 1
}

status=0
"$driver" "$tour" >log.txt 2>err.txt || status=$?
[ "$status" -eq 0 ] || fail "the driver ended with $status"
[ ! -s err.txt ] || fail "the driver reported failures"
! grep -E '^[0-9]+ error ' log.txt >/dev/null || fail "an error box was shown"

shots=$(sed -n 's/^shot[[:space:]]\{1,\}//p' "$tour")
for wanted in docs/main.png docs/anim.png docs/extra.png; do
    case " $(echo $shots) " in
    *" $wanted "*) ;;
    *) fail "the tour takes no $wanted" ;;
    esac
done
# PNG signature, then the IHDR chunk's width and height.
header() { od -An -tx1 -N24 "$1" | tr -d ' \n'; }
for f in $shots; do
    [ -f "$f" ] || fail "$f was not written"
    grep -E "^[0-9]+ shot $f\$" log.txt >/dev/null || fail "$f is not in the log"
    h=$(header "$f")
    [ "${h%"${h#????????????????}"}" = 89504e470d0a1a0a ] || fail "$f is no PNG"
    [ "${h#????????????????????????????????}" = 0000040000000300 ] || fail "$f is not 1024 x 768"
done
# No two shots alike: a step that left the screen as it was shows up here.
for a in $shots; do
    for b in $shots; do
        [ "$a" = "$b" ] || ! cmp -s "$a" "$b" || fail "$a and $b are the same picture"
    done
done
echo "tour: $(echo $shots | wc -w) screenshots"
