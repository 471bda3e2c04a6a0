#!/usr/bin/env bash
# The installed copy as a user meets it:
#   install.sh BUILD SOURCE CXX BUILD_TYPE GENERATOR MAKE_PROGRAM
# installs BUILD into a temporary prefix, builds examples/hello on its own against it
# (find_package) and a one-file program through pkg-config, runs both headless and checks what
# they print; the installed demo must take its drive folder from the prefix.
set -euo pipefail

build=$1 source=$2 cxx=$3 type=$4 generator=$5 make_program=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/qx-install.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "install test: $*" >&2
    exit 1
}
expect_line() { # expect_line FILE REGEX WHAT
    grep -Eq -- "$2" "$1" || { cat "$1" >&2; fail "$3: no line matching '$2' in $1"; }
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for f in include/qxtools/ui/Form.h include/qxtools/components/QxGauge.h \
         include/qxtools/backends/headless/HeadlessBackend.h \
         include/qxtools/app/Program.h include/qxtools/app/RunProgram.h \
         lib/qxtools/libqxtools-rtl.a lib/qxtools/libqxtools-components.a \
         lib/qxtools/libqxtools-qxpack_resources.a bin/qx-dfm-embed \
         lib/cmake/QxTools/QxToolsConfig.cmake lib/cmake/QxTools/Resources.cmake \
         lib/pkgconfig/qxtools.pc share/qxtools/drive/WALK.WAV \
         share/qxtools/drive/DEVKIT/IMAGES/BUTTONS share/qxtools/pictures/QXBTNON.bmp \
         share/qxtools/driver/main.cpp bin/varuzev bin/varuzev-script; do
    [[ -e "$prefix/$f" ]] || fail "$f is not installed"
done
if find "$prefix" -type f \( -name '*.cmake' -o -name '*.pc' \) -print0 |
    xargs -0 grep -lF -- "$source" >"$work/leaks.txt"; then
    fail "installed files name the source tree: $(tr '\n' ' ' <"$work/leaks.txt")"
fi

# The installed libraries and programs carry no debug information: it was most of the size.
for f in "$prefix"/lib/qxtools/*.a "$prefix"/bin/*; do
    if readelf -S "$f" 2>/dev/null | grep -q '\.debug_info'; then
        fail "$f is installed with its debug information"
    fi
done
echo "install test: installed size $(du -sk "$prefix" | cut -f1) KiB"

# pkg-config: every installed header compiles from the prefix alone, and a program links.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
cflags=$(pkg-config --cflags qxtools)
libs=$(pkg-config --libs qxtools)
(cd "$prefix/include/qxtools" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include "\1"|') \
    >"$work/all-headers.cpp"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only $cflags "$work/all-headers.cpp" ||
    fail "the installed headers do not compile on their own"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -Wall -Wextra -Werror "$source/tests/install/PkgConfigProgram.cpp" \
    -o "$work/pkgconfig-program" $cflags $libs || fail "the pkg-config program does not build"
"$work/pkgconfig-program" >"$work/pkgconfig.log" || fail "the pkg-config program failed"
expect_line "$work/pkgconfig.log" '^boxes 5$' "gauge at 50 of 100 with 10 boxes"
expect_line "$work/pkgconfig.log" '^pictures linked$' "the pack's resources on the link line"
expect_line "$work/pkgconfig.log" '^default picture [1-9][0-9]*x[1-9][0-9]*$' \
    "the two-state button's default picture"

# find_package: an example on its own against the prefix, warnings as errors.
build_example() { # build_example NAME: into $work/NAME
    cmake -S "$source/examples/$1" -B "$work/$1" -G "$generator" \
        -DCMAKE_MAKE_PROGRAM="$make_program" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE="$type" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$work/$1-configure.log" ||
        { cat "$work/$1-configure.log" >&2; fail "examples/$1 does not configure"; }
    cmake --build "$work/$1" >"$work/$1-build.log" ||
        { cat "$work/$1-build.log" >&2; fail "examples/$1 does not build"; }
    [[ -x "$work/$1/$1" ]] || fail "no executable $1"
}
build_example hello
# qx_add_form wrote the glyph file the form names (@arrow.bmp) into the description.
grep -Eq '^    Glyph.Data = \{[0-9A-F]+\}$' "$work/hello/qxform_hello/hello.dfm.in" ||
    fail "qx_add_form did not write the picture into hello's form description"

# A component the package does not have fails with the list of those it has; a consumer that
# sets no C++ standard of its own still builds (hello sets none).
mkdir -p "$work/wrong"
cat >"$work/wrong/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Wrong LANGUAGES CXX)
find_package(QxTools REQUIRED COMPONENTS Desktop Dekstop)
CMAKE
if cmake -S "$work/wrong" -B "$work/wrong/build" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/wrong.log" 2>&1; then
    fail "find_package accepted the component Dekstop"
fi
expect_line "$work/wrong.log" 'QxTools has no component Dekstop; its components are ClassLibrary' \
    "a wrong component is named"
hello=$work/hello/hello

# Where the buttons are, from a first run's dump; then the session.
printf 'screen 640 480\nstart\nwait 100\ndump\n' >"$work/probe.txt"
"$hello" --script "$work/probe.txt" >"$work/probe.log" || fail "the probe run failed"
center() { # center NAME: the middle of a control in the dump, as "X Y"
    awk -v name="$1:" '$1 == name { split($3, p, ","); split($4, s, "x");
        print int(p[1] + s[1] / 2), int(p[2] + s[2] / 2); exit }' "$work/probe.log"
}
step=$(center btnStep) auto=$(center biAuto) close=$(center btnClose)
[[ -n "$step" && -n "$auto" && -n "$close" ]] || { cat "$work/probe.log" >&2; fail "buttons missing"; }

cat >"$work/session.txt" <<SCRIPT
screen 640 480
clock 10:20:30
start
wait 1100
dump
click $step
wait 50
dump
click $auto
wait 2100
dump
shot hello.png
click $close
wait 100
SCRIPT
(cd "$work" && "$hello" --script session.txt >session.log) || { cat "$work/session.log" >&2; fail "the session failed"; }
log=$work/session.log
expect_line "$log" '^  panClock: TQxPanel .* "10:20:3[0-9]"$' "the clock panel shows the virtual time"
expect_line "$log" '^  lblProgress: TLabel .* "0 %"$' "the gauge starts at 0"
expect_line "$log" '^  lblProgress: TLabel .* "5 %"$' "a click on Weiter is one step"
expect_line "$log" '^  lblProgress: TLabel .* "15 %"$' "the timer steps twice in 2.1 s"
expect_line "$log" '^[0-9]+ shot hello.png$' "the screenshot"
expect_line "$log" '^[0-9]+ exit 0$' "Schliessen ends the program"
[[ "$(head -c 4 "$work/hello.png" | od -An -tx1 | tr -d ' ')" == "89504e47" ]] ||
    fail "hello.png is not a PNG"

# The other examples, each built on its own against the prefix and run through its script.
for example in picview:"$prefix/share/qxtools/drive" \
    soundboard:"$source/examples/soundboard/drive" lists:"$source/examples/lists"; do
    name=${example%%:*} drive=${example#*:}
    build_example "$name"
    bash "$source/tests/examples/run-example.sh" "$work/$name/$name" \
        "$source/examples/$name/$name-test.txt" "$source/examples/$name/$name-test.expect" \
        "$drive" || fail "examples/$name does not run as its script expects"
done

# The installed demo takes its drive folder from the prefix: without the prefix's WALK.WAV the
# walker's steps fall back to the default sound.
printf 'start\nclick 638 315\nwait 1000\n' >"$work/demo.txt"
"$prefix/bin/varuzev-script" "$work/demo.txt" >"$work/demo.log" || fail "the installed demo failed"
expect_line "$work/demo.log" 'sound "walk.WAV" ASYNC file C:\\WALK.WAV' "the demo's sound from its drive"
rm -- "$prefix/share/qxtools/drive/WALK.WAV"
"$prefix/bin/varuzev-script" "$work/demo.txt" >"$work/demo2.log" || fail "the installed demo failed"
expect_line "$work/demo2.log" 'sound "walk.WAV" ASYNC default' "the drive is the prefix's, not the sources'"
echo "install test: passed"
