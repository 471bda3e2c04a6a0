#!/usr/bin/env bash
# qx-dfm-embed keeps a template's lines: each picture goes in on the line that names it, so
# that a form reader's message (file and line) points into the template one edits.
#   dfm-embed-lines.sh GENERATED_FOLDER TEMPLATE...
set -euo pipefail
generated=$1
shift
for template in "$@"; do
    out=$generated/$(basename "$template")
    [[ -f $out ]] || { echo "dfm-embed-lines: $out was not made" >&2; exit 1; }
    if [[ $(wc -l <"$template") -ne $(wc -l <"$out") ]]; then
        echo "dfm-embed-lines: $out has $(wc -l <"$out") lines, $template $(wc -l <"$template")" >&2
        exit 1
    fi
    # Line by line the same, but for the pictures written in.
    if ! diff <(grep -v '= @' "$template" | sed 's/= @.*//') \
              <(grep -v '= {[0-9A-F]*}$' "$out") >/dev/null; then
        echo "dfm-embed-lines: $out differs from $template beyond its pictures" >&2
        exit 1
    fi
    pictures=$(grep -c '= @' "$template" || true)
    embedded=$(grep -Ec '= \{[0-9A-F]+\}$' "$out" || true)
    [[ $pictures -eq $embedded ]] || { echo "dfm-embed-lines: $out: $embedded of $pictures pictures" >&2; exit 1; }
done
echo "dfm-embed-lines: $# templates keep their lines"
