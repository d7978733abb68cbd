#!/usr/bin/env bash
# Checks that the set-up removes no installed package, then builds the release package and
# checks it: the files it installs, the AppStream metainfo and the desktop entry, and that the
# installed launcher starts the game from any directory and shows the splash. On CI (CI=true) the
# package is installed with apt-get; elsewhere it is unpacked into a temporary root and started
# from there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# Before the exit trap below, which stops the program and the X server whatever fails first.
source "$root/scripts/xvfb.sh"
source "$root/scripts/real-program.sh"

id=io.github.zorviki.Zorviki
jobs="${JOBS:-$(nproc)}"
# The package preset's folder unless told otherwise (a private build folder, say).
build="${ZORVIKI_BUILD_DIR:-build/package}"

# The player's release build with warnings as errors: the optimiser finds some the test build
# does not. A player's own build (the release preset) does not stop on them.
cmake --preset package -B "$build" >/dev/null
cmake --build "$build" -j"$jobs"
rm -f "$build"/zorviki_*.deb
(cd "$build" && cpack >/dev/null)
debs=("$build"/zorviki_*.deb)
[[ -f "${debs[0]}" ]] || { echo "no package was made" >&2; exit 1; }
deb="$(realpath "${debs[0]}")"
echo "package: $deb"

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
    stop_program
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The set-up must never remove a package a user has: apt may satisfy an alternative dependency
# by swapping out an installed package (JACK 2 for JACK 1, say). Simulated, so it needs no root.
mapfile -t setup_packages < <(bash scripts/setup.sh --test --print-packages)
if apt-get -s install --no-install-recommends "${setup_packages[@]}" >"$work/apt-sim" 2>&1; then
    if grep -q '^Remv' "$work/apt-sim"; then
        fail "installing the set-up's packages would remove: $(sed -n 's/^Remv //p' "$work/apt-sim" | tr '\n' ';')"
    fi
else
    fail "apt-get cannot simulate the set-up's install: $(tail -n3 "$work/apt-sim")"
fi

# What the package installs.
dpkg -x "$deb" "$work/root"
expected=(
    usr/bin/zorviki
    usr/libexec/zorviki/zorviki
    usr/share/zorviki/sound/druck.wav
    usr/share/zorviki/sound/Put.wav
    usr/share/zorviki/sound/SL.mid
    usr/share/zorviki/sound/type.wav
    usr/share/zorviki/sound/tada.wav
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/128x128/apps/$id.png"
)
for f in "${expected[@]}"; do
    [[ -e "$work/root/$f" ]] || fail "the package lacks /$f"
done
[[ -x "$work/root/usr/bin/zorviki" ]] || fail "the launcher is not executable"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
# Found by the packaging tools in the program's links: a program that lost them, or a build that
# did not look, would install without its sound.
for lib in libsdl2-2.0-0 libfluidsynth3; do
    [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "the package does not depend on $lib"
done

# The metadata, as installed.
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
for key in Exec Path; do
    value="$(sed -n "s/^$key=//p" "$work/root/usr/share/applications/$id.desktop")"
    [[ "$value" == /usr/* ]] || fail "the desktop entry's $key=$value is not where the package installs"
    if [[ "$key" == Exec ]]; then
        [[ -e "$work/root$value" ]] || fail "the desktop entry's Exec=$value is not in the package"
    else
        [[ -d "$work/root$value" ]] || fail "the desktop entry's Path=$value is not in the package"
    fi
done

# The launcher, installed or unpacked.
if [[ "${CI:-}" == "true" ]]; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$deb"
    launcher="$(command -v zorviki)"
else
    # The launcher names its folders absolutely; point it at the unpacked tree.
    launcher="$work/zorviki"
    sed "s|\"/usr/|\"$work/root/usr/|g" "$work/root/usr/bin/zorviki" >"$launcher"
    chmod +x "$launcher"
fi
echo "launcher: $launcher"

start_xvfb
export DISPLAY=":${display_no}"

# Started from / so that only the launcher can find the sound folder. There is no sound card here.
start_program env -C / SDL_AUDIODRIVER=dummy "$launcher"
splash=""
for _ in $(seq 100); do
    program_running || break
    for w in $(xdotool search --onlyvisible --class zorviki 2>/dev/null); do
        size="$(xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
        if [[ "$size" == "516x345" ]]; then
            splash="$w"
        fi
    done
    [[ -n "$splash" ]] && break
    sleep 0.1
done
if [[ -n "$splash" ]]; then
    echo "the splash is up (window $splash)"
elif program_running; then
    fail "no 516x345 splash window within 10 s"
    program_report "the splash" >&2
else
    fail "the game $(program_ending) before its splash showed"
    program_report "the splash" >&2
fi
stop_program

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package check passed"
