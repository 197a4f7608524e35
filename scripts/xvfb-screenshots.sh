#!/usr/bin/env bash
# The windows as a user meets them, on a real X server: Xvfb at 1280x1024 and at 1024x600,
# each without a window manager and with openbox. For each it starts `vellmar` in a small
# study directory, and takes screenshots of the main window (the file list with names that
# have underscores, descenders and blanks; the keyboard focus; a field's tooltip), of the
# completion dialog at its first and second showing, of the "File can not open!" box and of
# the plot window opened by `vellmar-plot` (whole, and zoomed in with Ctrl+wheel). It prints
# where each window's frame lies against the screen's centre.
#
#   scripts/xvfb-screenshots.sh [BUILD_DIR [OUT_DIR]]   (default build, BUILD_DIR/xvfb)
#   scripts/xvfb-screenshots.sh studio [BUILD_DIR [OUT_DIR]]
#
# The studio mode shoots `vellmar-studio` instead, with openbox at both sizes: on start
# (the default case's answer), with a wrong value's message beside its field, with the
# example case file open, with the example flow path open (its sections, its answer section
# by section, its joints in the plots), and with the plots of a pinned answer and a newer
# one; and
# prints where its frame lies against the screen.
#
# The X server, the window manager and the tools it drives are not needed to build or test
# Vellmar, so this script installs them itself when they are missing (Debian 12 packages).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=window
if [ "${1:-}" = studio ]; then
    mode=studio
    shift
fi
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
out=${2:-$build/xvfb}
case $out in /*) ;; *) out=$root/$out ;; esac

tools=(xvfb openbox xdotool x11-utils imagemagick)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    mkdir -p "$build"
    cmake -S . -B "$build" > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
fi
if [ "$mode" = studio ]; then
    cmake --build "$build" --target vellmar-studio vellmar-run -j 2 > /dev/null
else
    cmake --build "$build" --target vellmar vellmar-run vellmar-plot -j 2 > /dev/null
fi
studio=$build/src/studio/vellmar-studio
vellmar=$build/src/gui/vellmar
plot=$build/src/gui/vellmar-plot
run=$build/src/cli/vellmar-run

mkdir -p "$out"
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# The study directory: a result file and names that a row of 12 pixels used to cut.
study=$scratch/study
mkdir -p "$study/die_g"
(cd "$study" && "$run" --output result.txt > /dev/null)
for name in m_d02.png alpha.txt "   " "a  " "jpqy_g.csv"; do : > "$study/$name"; done

shot() { import -display "$DISPLAY" -window root "$out/$1.png"; echo "  $1.png"; }

# The frame of window $1: left top width height, from the client's place and the frame
# extents the window manager published (none without a window manager).
frame_of() {
    local info x y w h extents l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
    w=$(sed -n 's/.*Width: *//p' <<< "$info")
    h=$(sed -n 's/.*Height: *//p' <<< "$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= *//p' | tr -d ',')
    if [ -n "$extents" ]; then read -r l r t b <<< "$extents"; fi
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Reports where the frame of window $2 lies against the centre of a WxH screen ($3 $4).
report() {
    local fx fy fw fh
    read -r fx fy fw fh <<< "$(frame_of "$2")"
    printf '  %-26s frame %4d,%-4d %4dx%-4d  off centre by %+d,%+d px\n' "$1" "$fx" "$fy" "$fw" "$fh" \
        $((fx + fw / 2 - $3 / 2)) $((fy + fh / 2 - $4 / 2))
}

# Presses key $2 in window $1: the window gets the input focus first (without a window
# manager nobody else gives it).
press() {
    xdotool windowfocus "$1" 2> /dev/null || true
    sleep 0.2
    xdotool key "$2" 2> /dev/null || true
}

wait_window() {  # the id of the newest visible window whose title matches $1
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | tail -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window $1" >&2; return 1; }
    sleep 1.8  # the window manager frames it, the window settles
    echo "$id"
}

start_x() {  # an X server of size $1 with openbox, a grey desktop
    exec 3> "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp > /dev/null 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$scratch/display")
    : > "$scratch/display"
    openbox > /dev/null 2>&1 &
    pids+=($!)
    sleep 1
    xsetroot -solid '#5a6e7f' 2> /dev/null || true
}

if [ "$mode" = studio ]; then
    for size in 1280x1024 1024x600; do
        echo "$size-studio"
        start_x "$size"
        settings=$scratch/settings-$size
        mkdir -p "$settings"
        (cd "$study" && XDG_CONFIG_HOME=$settings LC_ALL=C.UTF-8 exec "$studio" > /dev/null 2>&1) &
        pids+=($!)
        win=$(wait_window 'Vellmar Studio$')
        report "studio" "$win" "${size%x*}" "${size#*x}"
        shot "$size-studio-start"
        # A wrong tube length: its message beside the field, the answer marked stale.
        xdotool windowfocus "$win" 2> /dev/null || true
        xdotool key Tab Tab Tab ctrl+a 2> /dev/null || true
        xdotool type --delay 30 "1O" 2> /dev/null || true
        sleep 0.8
        shot "$size-studio-wrong-value"
        kill "${pids[-1]}" 2> /dev/null || true
        (cd "$study" && XDG_CONFIG_HOME=$settings LC_ALL=C.UTF-8 exec "$studio" \
            "$root/examples/cases/die.toml" > /dev/null 2>&1) &
        pids+=($!)
        win=$(wait_window 'Vellmar Studio$')
        report "studio, die.toml" "$win" "${size%x*}" "${size#*x}"
        shot "$size-studio-case"
        kill "${pids[-1]}" 2> /dev/null || true
        # A flow path: the melt line's sections in the case panel, its answer section by
        # section and its plots along z with the joints marked.
        (cd "$study" && XDG_CONFIG_HOME=$settings LC_ALL=C.UTF-8 exec "$studio" \
            "$root/examples/cases/melt-line.toml" > /dev/null 2>&1) &
        pids+=($!)
        win=$(wait_window 'Vellmar Studio$')
        sleep 4
        report "studio, melt-line.toml" "$win" "${size%x*}" "${size#*x}"
        shot "$size-studio-path"
        # The plots along z, scrolled into sight: the joints dashed, the sections numbered.
        eval "$(xdotool getwindowgeometry --shell "$win")"
        xdotool mousemove --window "$win" $((WIDTH * 3 / 4)) $((HEIGHT * 17 / 20)) 2> /dev/null || true
        xdotool click --repeat 8 --delay 80 5 2> /dev/null || true
        sleep 0.8
        shot "$size-studio-path-plots"
        kill "${pids[-1]}" 2> /dev/null || true
        # The plots with one answer pinned (Ctrl+Shift+P) and a larger flow rate typed
        # after it: the current answer in solid lines, the pinned one dashed with markers.
        (cd "$study" && XDG_CONFIG_HOME=$settings LC_ALL=C.UTF-8 exec "$studio" > /dev/null 2>&1) &
        pids+=($!)
        win=$(wait_window 'Vellmar Studio$')
        sleep 1
        press "$win" ctrl+shift+p
        sleep 0.5
        xdotool key Tab Tab Tab Tab Tab ctrl+a 2> /dev/null || true
        xdotool type --delay 30 "4" 2> /dev/null || true
        sleep 2
        shot "$size-studio-plots-pinned"
        for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
        pids=()
        sleep 0.5
    done
    echo "screenshots in $out"
    exit 0
fi

for size in 1280x1024 1024x600; do
    width=${size%x*}
    height=${size#*x}
    for wm in none openbox; do
        tag=$size-$wm
        echo "$tag"
        exec 3> "$scratch/display"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
        pids+=($!)
        exec 3>&-
        for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
        export DISPLAY=:$(cat "$scratch/display")
        : > "$scratch/display"
        if [ "$wm" = openbox ]; then
            openbox > /dev/null 2>&1 &
            pids+=($!)
            sleep 1
        fi
        # A grey desktop shows where the windows end.
        xsetroot -solid '#5a6e7f' 2> /dev/null || true

        (cd "$study" && LC_ALL=C.UTF-8 "$vellmar" > /dev/null 2>&1) &
        pids+=($!)
        main=$(wait_window '^Vellmar$')
        report "main window" "$main" "$width" "$height"
        shot "$tag-main"
        read -r mx my _ _ <<< "$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' ')"
        # The focus moves to the Close button, then into the empty-looking file list.
        press "$main" Tab
        sleep 0.3
        shot "$tag-focus-close"
        # A material field's tooltip: Sutterby Model Para. (A), disabled.
        xdotool mousemove $((mx + 18 + 252 + 40)) $((my + 13 + 185 + 11))
        sleep 2
        shot "$tag-tooltip"
        xdotool mousemove $((mx + 5)) $((my + 5))
        # A run with the default inputs: Enter on OK, and the completion dialog twice.
        press "$main" shift+Tab
        press "$main" Return
        finish=$(wait_window '^FinishForm$')
        report "completion dialog, first" "$finish" "$width" "$height"
        shot "$tag-finish-first"
        press "$finish" Return
        sleep 0.5
        press "$main" Return
        finish=$(wait_window '^FinishForm$')
        report "completion dialog, second" "$finish" "$width" "$height"
        press "$finish" Return
        sleep 0.5
        # A result file name that cannot be opened.
        xdotool mousemove $((mx + 387 + 153 + 56)) $((my + 234 + 16 + 10)) click 1
        xdotool key ctrl+a
        xdotool type --delay 20 "/no/such/dir/result.txt"
        xdotool key Return
        box=$(wait_window '^vellmar$')
        report "File can not open! box" "$box" "$width" "$height"
        shot "$tag-cannot-open"
        press "$box" Return
        sleep 0.3
        kill "${pids[-1]}" 2> /dev/null || true

        # The plot window, as vellmar-plot opens it, and zoomed in near the inlet.
        (cd "$study" && LC_ALL=C.UTF-8 "$plot" result.txt > /dev/null 2>&1) &
        pids+=($!)
        plotwin=$(wait_window 'Vellmar plots$')
        report "plot window" "$plotwin" "$width" "$height"
        shot "$tag-plots"
        read -r px py _ _ <<< "$(xwininfo -id "$plotwin" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' ')"
        xdotool mousemove $((px + 160)) $((py + 250))
        # Ctrl+wheel zooms; the wheel alone scrolls the page of plots.
        xdotool keydown ctrl
        for _ in 1 2 3 4 5; do xdotool click 4; sleep 0.1; done
        xdotool keyup ctrl
        sleep 0.5
        shot "$tag-plots-zoomed"
        kill "${pids[-1]}" 2> /dev/null || true

        for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
        pids=()
        sleep 0.5
    done
done
echo "screenshots in $out"
