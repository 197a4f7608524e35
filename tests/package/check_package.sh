#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root and checks
# what a user gets: the files in their places, the package's fields, a valid desktop entry,
# manual pages that render and name every option, programs free of the build tree, and an
# installed vellmar-run that writes the same result file as the one in the build tree, and
# an installed Python module that Debian's python3 imports and that writes that file too.
#
# check_package.sh CPACK BUILD_DIR BUILT_VELLMAR_RUN VERSION EXPECT_PLOT(0|1) [EXPECT_PYTHON(0|1)]
# Works in a temporary directory of its own, which it removes; writes nothing else.
set -euo pipefail

if [ $# -ne 5 ] && [ $# -ne 6 ]; then
    echo "usage: check_package.sh CPACK BUILD_DIR BUILT_VELLMAR_RUN VERSION EXPECT_PLOT" \
        "[EXPECT_PYTHON]" >&2
    exit 2
fi
cpack=$1
build=$2
built_run=$3
version=$4
expect_plot=$5
expect_python=${6:-0}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
need() {
    if ! command -v "$1" > /dev/null; then
        echo "FAIL: '$1' is missing (Debian package $2); scripts/install-deps.sh installs it" >&2
        exit 1
    fi
}
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need desktop-file-validate desktop-file-utils
need man man-db
need file file
need readelf binutils

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vellmar-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

echo "== Building the package"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > cpack.log 2>&1; then
    cat cpack.log >&2
    echo "FAIL: cpack did not build the package" >&2
    exit 1
fi
deb=$scratch/out/vellmar_${version}_amd64.deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no vellmar_${version}_amd64.deb; cpack made: $(ls "$scratch/out")" >&2
    exit 1
fi
basename "$deb"

echo "== Package fields"
dpkg-deb -f "$deb" Package Version Architecture Section Maintainer Depends
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vellmar ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -ge 3 ] || fail "the Description has no long text"
depends=$(field Depends)
depend_names=$(sed 's/([^)]*)//g; s/ //g' <<< "$depends" | tr ',' '\n')
# The shared libraries come from dpkg-shlibdeps; the font and the platform plugins are
# named by hand.
for dep in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 fonts-ipafont-gothic \
    qt6-qpa-plugins; do
    grep -qxF "$dep" <<< "$depend_names" || fail "Depends lacks $dep: $depends"
done

echo "== Unpacking"
dpkg -x "$deb" root
usr=$scratch/root/usr
(cd root && find . -type f -o -type l | sort)
expected=(
    bin/vellmar bin/vellmar-run bin/vellmar-fit bin/vellmar-studio bin/vellmar-materials
    share/man/man1/vellmar-materials.1.gz
    share/vellmar/materials/hdpe-cross-wlf.toml share/vellmar/materials/ps-styron-678e.toml
    share/vellmar/materials/ldpe-rao-power-law.toml
    share/vellmar/materials/ldpe-rao-carreau-wlf.toml
    share/vellmar/materials/window-sutterby.toml
    share/vellmar/materials/pmma-plexiglas-rv825.toml
    share/applications/vellmar.desktop share/applications/vellmar-studio.desktop
    share/icons/hicolor/32x32/apps/vellmar.png
    share/icons/hicolor/scalable/apps/vellmar.svg
    share/icons/hicolor/scalable/apps/vellmar-studio.svg
    share/man/man1/vellmar.1.gz share/man/man1/vellmar-run.1.gz share/man/man1/vellmar-fit.1.gz
    share/man/man1/vellmar-studio.1.gz
    share/doc/vellmar/copyright
)
if [ "$expect_plot" = 1 ]; then
    expected+=(bin/vellmar-plot share/man/man1/vellmar-plot.1.gz)
elif [ -e "$usr/bin/vellmar-plot" ]; then
    fail "vellmar-plot is packaged but was not built"
fi
python_dir=$usr/lib/python3/dist-packages
if [ "$expect_python" = 1 ]; then
    expected+=(lib/python3/dist-packages/vellmar.pyi)
    modules=("$python_dir"/vellmar.cpython-311-*.so)
    [ -f "${modules[0]}" ] || fail "no vellmar.cpython-311-*.so in /usr/lib/python3/dist-packages"
elif [ -e "$python_dir" ]; then
    fail "a Python module is packaged but was not built"
fi
for f in "${expected[@]}"; do
    [ -f "$usr/$f" ] || fail "/usr/$f is missing"
done
# Everything goes under /usr; nothing of the build (static libraries, headers, the icon
# and screenshot tools) comes along.
stray=$(cd root && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$stray" ] || fail "files outside /usr: $stray"
for f in "$usr"/bin/*; do
    case $(basename "$f") in
        vellmar | vellmar-run | vellmar-plot | vellmar-fit | vellmar-studio | vellmar-materials) ;;
        *) fail "unexpected program /usr/bin/$(basename "$f")" ;;
    esac
done
[ -z "$(find root -name '*.a' -o -name '*.h')" ] || fail "libraries or headers packaged"

echo "== Icons"
png_type=$(file -b "$usr/share/icons/hicolor/32x32/apps/vellmar.png")
echo "$png_type"
grep -q "^PNG image data, 32 x 32," <<< "$png_type" || fail "the 32x32 icon is '$png_type'"
for svg in "$usr"/share/icons/hicolor/scalable/apps/vellmar.svg \
    "$usr"/share/icons/hicolor/scalable/apps/vellmar-studio.svg; do
    grep -q '<svg[^>]*viewBox="0 0 32 32"' "$svg" || fail "$(basename "$svg") is no 32-unit SVG"
done

echo "== Desktop entry"
desktop=$usr/share/applications/vellmar.desktop
validate=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$validate" ] || fail "desktop-file-validate reports: $validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = Vellmar ] || fail "Name is '$(entry Name)'"
[ "$(entry Exec)" = vellmar ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = vellmar ] || fail "Icon is '$(entry Icon)'"
for category in Science Engineering; do
    grep -Eq "^Categories=(.*;)?$category;" "$desktop" || fail "Categories lack $category"
done
# The studio's own entry opens a case file given to it.
desktop=$usr/share/applications/vellmar-studio.desktop
validate=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed (studio)"
[ -z "$validate" ] || fail "desktop-file-validate reports (studio): $validate"
[ "$(entry Name)" = "Vellmar Studio" ] || fail "the studio's Name is '$(entry Name)'"
[ "$(entry Exec)" = "vellmar-studio %f" ] || fail "the studio's Exec is '$(entry Exec)'"
[ "$(entry Icon)" = vellmar-studio ] || fail "the studio's Icon is '$(entry Icon)'"

echo "== Programs"
for f in "$usr"/bin/* "$python_dir"/*.so; do
    [ -e "$f" ] || continue
    dynamic=$(readelf -d "$f")
    if grep -Eq 'RPATH|RUNPATH' <<< "$dynamic"; then
        fail "$(basename "$f") carries a search path: $(grep -E 'RPATH|RUNPATH' <<< "$dynamic")"
    fi
    if ldd "$f" | grep -q "not found"; then
        fail "$(basename "$f") misses libraries: $(ldd "$f" | grep "not found")"
    fi
    if grep -qF "$build" "$f"; then
        fail "$(basename "$f") names the build tree $build"
    fi
done

echo "== Manual pages"
for page in "$usr"/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    if ! warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$name.txt"); then
        fail "man cannot render $name.1"
    fi
    [ -z "$warnings" ] || fail "$name.1 renders with warnings: $warnings"
    if ! grep -q "^NAME" "$name.txt" || ! grep -q "^SYNOPSIS" "$name.txt"; then
        fail "$name.1 has no NAME or SYNOPSIS"
    fi
done
# The pages of the command-line programs describe exactly the options that --help lists.
for program in vellmar-run vellmar-plot vellmar-fit; do
    if [ ! -x "$usr/bin/$program" ] || [ ! -f "$program.txt" ]; then
        continue
    fi
    help_options=$(env -i LC_ALL=C "$usr/bin/$program" --help | grep -oE '^  --[a-z0-9-]+' |
        tr -d ' ' | sort)
    man_options=$(grep -oE '^       --[a-z0-9-]+' "$program.txt" | tr -d ' ' | sort)
    if [ -z "$help_options" ] || [ "$help_options" != "$man_options" ]; then
        fail "the options of $program.1 and of $program --help differ:
$(diff <(echo "$help_options") <(echo "$man_options"))"
    fi
done

echo "== Installed vellmar-studio"
studio_version=$(env -i PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C HOME="$scratch" \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" vellmar-studio --version 2>&1) ||
    fail "the installed vellmar-studio --version failed: $studio_version"
[ "$studio_version" = "vellmar-studio $version" ] ||
    fail "vellmar-studio --version prints '$studio_version'"

echo "== Installed vellmar-run"
# Found through PATH and run from directories of its own, with nothing of the build tree
# in its environment.
run_installed() {
    env -i PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C HOME="$scratch" vellmar-run "$@"
}
mkdir installed built
if ! (cd installed && run_installed --help > help.txt); then
    fail "the installed vellmar-run --help failed"
fi
(cd built && LC_ALL=C "$built_run" --help > help.txt) || fail "the built vellmar-run --help failed"
cmp -s installed/help.txt built/help.txt || fail "the two --help texts differ"
grep -q "^Usage: vellmar-run" installed/help.txt || fail "--help prints no usage line"

status=0
(cd installed && run_installed > stdout.txt 2> stderr.txt) || status=$?
[ "$status" -eq 0 ] || fail "the installed vellmar-run ended with status $status: $(cat installed/stderr.txt)"
grep -qx "Calculation is successfully finished !" installed/stdout.txt ||
    fail "the installed vellmar-run did not report a finished run"
status=0
(cd built && LC_ALL=C "$built_run" > stdout.txt 2> stderr.txt) || status=$?
[ "$status" -eq 0 ] || fail "the built vellmar-run ended with status $status: $(cat built/stderr.txt)"
if [ ! -s installed/result.txt ] || [ ! -s built/result.txt ]; then
    fail "a default run wrote no result.txt"
elif ! cmp installed/result.txt built/result.txt; then
    fail "the installed and the built vellmar-run write different result files"
else
    echo "result.txt identical ($(wc -c < installed/result.txt) bytes)"
fi

echo "== Installed material library"
# The unpacked program finds the unpacked library by name beside its bin folder, with
# nothing of the build or source tree in its environment.
mkdir library
library_list=$(env -i PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C vellmar-materials 2>&1) ||
    fail "the installed vellmar-materials failed: $library_list"
grep -q "^hdpe-cross-wlf " <<< "$library_list" || fail "vellmar-materials lists no hdpe-cross-wlf"
grep -qF "$usr/share/vellmar/materials/hdpe-cross-wlf.toml" \
    <(env -i PATH="$usr/bin:/usr/bin:/bin" LC_ALL=C vellmar-materials show hdpe-cross-wlf) ||
    fail "vellmar-materials show does not read the installed library"
status=0
(cd library && run_installed --material ps-styron-678e --accurate --layers 4 \
    --length-divisions 5 > stdout.txt 2> stderr.txt) || status=$?
[ "$status" -eq 0 ] || fail "the installed vellmar-run --material ps-styron-678e ended with status $status: $(cat library/stderr.txt)"

if [ "$expect_python" = 1 ]; then
    echo "== Installed Python module"
    recommends=$(field Recommends)
    for dep in python3 python3-numpy; do
        grep -qE "(^|, )$dep( |,|$)" <<< "$recommends" || fail "Recommends lacks $dep: $recommends"
    done
    # Debian's python3 imports the unpacked module, nothing of the build tree on its path,
    # and writes the file the installed vellmar-run wrote.
    script='import sys, vellmar
print(vellmar.__file__)
result = vellmar.run()
print(repr(result.pressure_drop[-1]))
result.write(sys.argv[1])'
    mkdir module
    if (cd module && env -i PATH=/usr/bin:/bin LC_ALL=C HOME="$scratch" PYTHONPATH="$python_dir" \
        /usr/bin/python3 -c "$script" result.txt > stdout.txt 2> stderr.txt); then
        location=$(sed -n 1p module/stdout.txt)
        case $location in
            "$python_dir"/*) ;;
            *) fail "python3 imported vellmar from $location" ;;
        esac
        built=$(cd module && env -i PATH=/usr/bin:/bin LC_ALL=C HOME="$scratch" \
            PYTHONPATH="$build/python" /usr/bin/python3 -c "$script" built.txt | sed -n 2p)
        [ "$(sed -n 2p module/stdout.txt)" = "$built" ] ||
            fail "the installed and the built module differ: $(sed -n 2p module/stdout.txt), $built"
        if cmp module/result.txt installed/result.txt; then
            echo "vellmar.run().write() gives vellmar-run's result.txt; pressure drop $built"
        else
            fail "the installed module and vellmar-run write different result files"
        fi
    else
        fail "the installed module does not import and run: $(cat module/stderr.txt)"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "The package is sound."
