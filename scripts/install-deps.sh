#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need.
# Idempotent: packages already installed are skipped, and apt is not touched
# when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
    qt6-documentation-tools qt6-qpa-plugins libqt6svg6 libqt6help6
    libgl-dev libglx-dev libopengl-dev libx11-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool xclip imagemagick libreoffice-writer-nogui poppler-utils
    fonts-dejavu-core fonts-liberation2
    locales
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests also run under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
