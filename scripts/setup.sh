#!/usr/bin/env bash
# Installs the Debian packages the game needs (and, with --test, those the test suite needs).
# Quick and quiet when everything is present already.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libsdl2-dev libjack-jackd2-dev libfluidsynth-dev timgm6mb-soundfont
    fonts-liberation2 fonts-wine fonts-sil-andika fonts-dejavu-core
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(
        libgtest-dev
        xvfb xauth x11-utils xdotool imagemagick
        clang-14 libclang-rt-14-dev
        appstream desktop-file-utils dpkg-dev sox
        pulseaudio pulseaudio-utils
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
