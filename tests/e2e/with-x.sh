#!/usr/bin/env bash
# Runs one command on a private Xvfb (x-session.sh) and exits with its exit code.
# Usage: with-x.sh COMMAND [ARGS...]     Exit 77 (skipped) without Xvfb, xdotool, python3.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"
x_session_start 800x600
command -v xprop >/dev/null 2>&1 || { echo "SKIP: xprop not found"; exit 77; }
"$@"
