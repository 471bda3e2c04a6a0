#!/usr/bin/env bash
# The layering check on two tiny trees: one whose includes follow the rules passes, one with a
# deliberately wrong include (rtl including from gfx) fails and names that line.
# Usage: check-layers.sh path/to/check-layers path/to/fixtures
set -uo pipefail
check=${1:?usage: check-layers.sh CHECK FIXTURES}
fixtures=${2:?usage: check-layers.sh CHECK FIXTURES}
checks=0
failures=0
# expect CONDITION... -- WHAT: one check.
expect() {
    checks=$((checks + 1))
    local what=${*: -1}
    "${@:1:$#-2}" || { echo "FAIL: $what"; failures=$((failures + 1)); }
}

out=$(python3 "$check" --root "$fixtures/allowed" --rules "$fixtures/layers.txt")
code=$?
echo "$out"
expect test "$code" -eq 0 -- "the allowed tree passes (exit $code)"
expect grep -q "3 files, 0 forbidden includes" <<<"$out" -- "the allowed tree: every file checked"

out=$(python3 "$check" --root "$fixtures/upward" --rules "$fixtures/layers.txt")
code=$?
echo "$out"
expect test "$code" -eq 1 -- "the wrong include fails the check (exit $code)"
expect grep -qF "rtl/Wrong.h:3: #include \"gfx/Color.h\"" <<<"$out" -- "the report names the line"
expect grep -qF "'rtl' may not include from 'gfx'" <<<"$out" -- "the report names the edge"
expect grep -q "3 files, 1 forbidden includes" <<<"$out" -- "only the one wrong include"

out=$(python3 "$check" --root "$fixtures/upward" --rules /dev/null)
expect test $? -eq 1 -- "a folder without rules fails"
expect grep -q "folder 'gfx' has no line" <<<"$out" -- "and is named"

echo "$((checks - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
