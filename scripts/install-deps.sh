#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the IDE need, and only those missing.
set -euo pipefail

packages=(
    build-essential cmake
    qtbase5-dev qtscript5-dev qttools5-dev qttools5-dev-tools libqt5sql5-sqlite libqt5svg5-dev
    shared-mime-info xvfb xauth imagemagick
    ccache clang libclang-rt-14-dev
    adb zipalign apksigner ant android-sdk openjdk-17-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
